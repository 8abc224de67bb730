// What to draw of a window of time at a given width (pixels or terminal columns): per line the
// stretches at each level, the data byte's stretches and the gaps. Several edges that fall in one
// column become one "many edges" stretch, so the result is bounded by the width, however many
// changes the window holds. The edges are found in the picture's index (edge_index.h), so the
// cost too follows the width rather than the changes.
#pragma once

#include "signals/picture.h"
#include "signals/rows.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace live {

// The time shown across the width: [from, from + span).
struct Window {
    std::chrono::nanoseconds from{0};
    std::chrono::nanoseconds span{1};

    std::chrono::nanoseconds End() const { return from + span; }
    // The column of time t, which may lie outside 0..width.
    int X(std::chrono::nanoseconds t, int width) const;
    // The time at the left edge of column x.
    std::chrono::nanoseconds TimeAt(double x, int width) const;
};

// A stretch of columns [x0, x1) over which a line or the byte holds one value, or, if `many`,
// changes more than once per column.
struct Stretch {
    int x0 = 0;
    int x1 = 0;
    bool many = false;
    std::uint8_t value = 0;  // 1 for a high pin; the byte on the data lane

    friend bool operator==(const Stretch&, const Stretch&) = default;
};

// A stretch in which the port went unseen; `lent` when another driver had it.
struct GapMark {
    int x0 = 0;
    int x1 = 0;
    bool lent = false;
    friend bool operator==(const GapMark&, const GapMark&) = default;
};

std::vector<Stretch> LineStretches(const Picture& picture, const Row& row, Window window, int width);
std::vector<Stretch> DataStretches(const Picture& picture, Window window, int width);
std::vector<GapMark> GapMarks(const Picture& picture, Window window, int width);

}  // namespace live
