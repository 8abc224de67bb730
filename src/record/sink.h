// Where a recording goes: the first sample, then every change and every gap, then the end.
#pragma once

#include "base/result.h"
#include "record/registers.h"

#include <chrono>
#include <optional>
#include <string>

namespace record {

// A stretch in which the port was not looked at, as GapRule finds it.
struct Gap {
    std::chrono::nanoseconds from;  // the sample before it
    // The port was lent to another program that waited for it (a print job); otherwise the
    // interval was far longer than the rest (the program was not running).
    bool lent = false;
    std::string holder;  // who it was lent to, when known
};

// A sample that differs from the one before, or that ends a gap, or both.
struct Event {
    std::chrono::nanoseconds time;  // since the first sample
    Registers before;
    Registers after;
    std::optional<Gap> gap;  // the gap that ends with this sample
};

class Sink {
public:
    virtual ~Sink() = default;
    // The first sample, at time 0.
    virtual void Begin(const Registers& first) = 0;
    virtual void Record(const Event& event) = 0;
    // The last sample was taken at `last`; nothing follows.
    virtual void End(std::chrono::nanoseconds last) = 0;
    // Whether a write failed; cheap enough to ask between samples.
    virtual bool Failed() const = 0;
    // Done, or why the first write that failed did, in the system's words.
    virtual base::Result<void> Written() const = 0;
};

}  // namespace record
