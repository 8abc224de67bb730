// A trigger: a line and an edge, looked for once (single) or again after each picture (repeat).
#pragma once

#include "io/line_names.h"
#include "signals/picture.h"
#include "signals/rows.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace live {

enum class TriggerMode { Off, Single, Repeat };

struct TriggerSetting {
    TriggerMode mode = TriggerMode::Off;
    std::size_t row = 0;  // in Rows()
    io::lpt::LineEvent edge = io::lpt::LineEvent::Rise;
};

// The time of the first change numbered `from` or later (among all changes the ring kept) at
// which the row's pin makes the edge; `from` is moved past what was looked at.
std::optional<std::chrono::nanoseconds> FindEdge(const Picture& picture, const TriggerSetting& setting,
                                                 std::uint64_t& from);

std::string_view ModeName(TriggerMode mode);

}  // namespace live
