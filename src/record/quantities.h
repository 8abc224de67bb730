// Durations and rates as the recorder tells them (units/parse_quantity.h reads them as typed).
#pragma once

#include <chrono>
#include <string>

namespace record {

// The interval between samples at that rate, at least a nanosecond.
std::chrono::nanoseconds PeriodOf(double rate);

// "850 ns", "12.3 us", "1.25 ms", "2.500 s", "3 min 2.5 s".
std::string FormatDuration(std::chrono::nanoseconds duration);

// "850 Hz", "12.3 kHz", "1.25 MHz".
std::string FormatRate(double rate);

}  // namespace record
