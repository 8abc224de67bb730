// The time axis: the spans a view zooms through, where its ticks fall and how they are labelled.
#pragma once

#include "signals/traces.h"

#include <chrono>
#include <string>
#include <vector>

namespace live {

// The spans shown across the width, 1-2-5 steps from 10 us to 50 s.
std::chrono::nanoseconds ZoomStep(std::chrono::nanoseconds span, int steps);

struct Tick {
    int x;
    std::string label;  // the time from `origin`, in the unit of the tick spacing: "-2.5 ms"
};

// Ticks at round times (1-2-5 steps) no closer than minSpacing columns, labelled as the time
// since origin (the first sample, or the trigger).
std::vector<Tick> Ticks(Window window, int width, int minSpacing, std::chrono::nanoseconds origin);

// t in the unit that suits `step`, with as many decimals as the step needs: "12.5 ms".
std::string FormatTime(std::chrono::nanoseconds t, std::chrono::nanoseconds step);

}  // namespace live
