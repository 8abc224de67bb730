// The view in words: the state line both front-ends show, and what a screen reader hears of
// the cursors (their times, the time between them, each line's level at each, the edges near).
#pragma once

#include "signals/signal_view.h"

#include <chrono>
#include <string>

namespace live {

// "Live, 200 ms across, trigger off" / "Paused ..." / "Triggered on Busy (11) rise ...".
std::string StateLine(const SignalView& view);
// "A 12.50 ms  B 14.50 ms  B-A 2.00 ms", only the cursors that are placed; empty if none.
std::string CursorLine(const SignalView& view);
// Every line's level at t, at the pin: "D0 (2) low, D1 (3) high, ...".
std::string LevelsAt(const Picture& picture, std::chrono::nanoseconds t);
// The edges of any line within `within` of t, nearest first, at most `count`:
// "Busy (11) rises at 12.40 ms; Ack (10) falls at 12.60 ms".
std::string EdgesNear(const Picture& picture, std::chrono::nanoseconds t, std::chrono::nanoseconds within,
                      std::chrono::nanoseconds origin, std::size_t count);
// All of it for a screen reader.
std::string SpokenReadout(const SignalView& view);

}  // namespace live
