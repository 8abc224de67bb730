/*
 * Converts a sample rate to its period and formats durations and rates with a unit chosen by size.
 */
#include "record/quantities.h"

#include <cmath>
#include <cstdio>

namespace record {

std::chrono::nanoseconds PeriodOf(double rate)
{
    // At 3 Hz this is 333,333,333 ns; above 2 GHz the rounding gives 0, which the clamp raises to
    // 1 ns.
    const double nanos = std::round(1e9 / rate);
    return std::chrono::nanoseconds(std::max<std::int64_t>(1, static_cast<std::int64_t>(nanos)));
}

std::string FormatDuration(std::chrono::nanoseconds duration)
{
    // Each unit's figure is rounded to the digits it shows before the unit is chosen, so that
    // 999,960 ns reads "1.00 ms", never "1000.0 us", and 119.97 s "2 min 0.0 s".
    const double ns = static_cast<double>(duration.count());
    const auto rounded = [ns](double step) { return std::round(ns / step) * step; };
    char text[48];
    if (ns < 1e3)
        std::snprintf(text, sizeof text, "%.0f ns", ns);
    else if (rounded(1e2) < 1e6)
        std::snprintf(text, sizeof text, "%.1f us", rounded(1e2) / 1e3);
    else if (rounded(1e4) < 1e9)
        std::snprintf(text, sizeof text, "%.2f ms", rounded(1e4) / 1e6);
    else if (rounded(1e6) < 60e9)
        std::snprintf(text, sizeof text, "%.3f s", rounded(1e6) / 1e9);
    else {
        // Minutes come from the duration rounded to tenths of a second: 185.04 s rounds to 185.0
        // s, giving 3 min and 5.0 s left.
        const double tenths = rounded(1e8);
        const double minutes = std::floor(tenths / 60e9);
        std::snprintf(text, sizeof text, "%.0f min %.1f s", minutes, (tenths - minutes * 60e9) / 1e9);
    }
    return text;
}

std::string FormatRate(double rate)
{
    char text[32];
    // The thresholds compare the rate as given: 999 Hz stays in Hz, while 1,000 Hz moves to kHz as
    // 1.0 kHz.
    if (rate < 1e3)
        std::snprintf(text, sizeof text, "%.0f Hz", rate);
    else if (rate < 1e6)
        std::snprintf(text, sizeof text, "%.1f kHz", rate / 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f MHz", rate / 1e6);
    return text;
}

}  // namespace record
