/*
 * Builds the time axis from one ladder of 1-2-5 spans in nanoseconds. ZoomStep snaps a span onto
 * that ladder between 10 us and 50 s and moves along it. Ticks picks the finest rung that keeps
 * ticks at least minSpacing columns apart. FormatTime then labels each tick, as its time from the
 * origin, in a unit and precision chosen from that rung.
 */
#include "signals/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace live {
namespace {

using std::chrono::nanoseconds;

// 1, 2, 5, 10, 20, 50 ... nanoseconds, from index 0.
nanoseconds Ladder(int i)
{
    static constexpr int kMantissa[] = {1, 2, 5};
    std::int64_t scale = 1;
    // Rung i is the mantissa i % 3 times 10 to the power i / 3: rung 13 is 2 * 10^4 ns = 20 us.
    for (int k = 0; k < i / 3; ++k)
        scale *= 10;
    return nanoseconds(kMantissa[i % 3] * scale);
}

constexpr int kFinest = 12;   // 10 us
constexpr int kCoarsest = 32;  // 50 s

}  // namespace

nanoseconds ZoomStep(nanoseconds span, int steps)
{
    int i = kFinest;
    // Snaps to the first rung at or above the span before stepping: 150 us lands on rung 16 (200
    // us), so one step closer gives 100 us.
    while (i < kCoarsest && Ladder(i) < span)
        ++i;
    return Ladder(std::clamp(i + steps, kFinest, kCoarsest));
}

std::string FormatTime(nanoseconds t, nanoseconds step)
{
    struct Unit {
        std::int64_t ns;
        const char* name;
    };
    static constexpr Unit kUnits[] = {{1'000'000'000, "s"}, {1'000'000, "ms"}, {1'000, "us"}, {1, "ns"}};
    const Unit* unit = &kUnits[3];
    // The largest unit of which the step is at least a tenth: 500 us steps read "1.5 ms".
    for (const Unit& u : kUnits)
        if (step.count() * 10 >= u.ns) {
            unit = &u;
            break;
        }
    int decimals = 0;
    // Adds decimals until the step is a whole number of units: a 500 us step in ms needs one,
    // because 500000 is not a multiple of 1e6 but 5e6 is. The floor of 1 and the cap of 9 stop the
    // loop on a zero step.
    for (std::int64_t s = std::max<std::int64_t>(step.count(), 1); decimals < 9 && s % unit->ns != 0; s *= 10)
        ++decimals;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, static_cast<double>(t.count()) / static_cast<double>(unit->ns),
                  unit->name);
    return text;
}

std::vector<Tick> Ticks(Window window, int width, int minSpacing, nanoseconds origin)
{
    std::vector<Tick> ticks;
    if (width <= 0)
        return ticks;
    int i = 0;
    // Long double keeps step * width from overflowing 64 bits on coarse rungs; the cap of 40
    // bounds the search.
    while (i < 40 && Ladder(i).count() * static_cast<long double>(width) < static_cast<long double>(minSpacing) * window.span.count())
        ++i;
    const nanoseconds step = Ladder(i);
    // The first multiple of the step from the origin at or after the window's start.
    std::int64_t k = (window.from - origin).count() / step.count();
    if (origin + step * k < window.from)
        ++k;
    for (nanoseconds t = origin + step * k; t < window.End(); t += step)
        ticks.push_back({window.X(t, width), FormatTime(t - origin, step)});
    return ticks;
}

}  // namespace live
