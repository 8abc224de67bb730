// Durations and rates as typed on the command line.
#include "units/parse_quantity.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

TEST(Quantities, DurationsTakeANumberAndAUnit)
{
    // Expected nullopt marks a rejection. A unit is required and case-sensitive; spaces and
    // exponents are refused, as are zero, negatives and "1min". Fractions must land on whole
    // nanoseconds ("0.1ns" fails). The upper bound sits between 876582h, which is accepted, and
    // 876601h, which is refused.
    const std::vector<std::pair<const char*, std::optional<nanoseconds>>> cases = {
        {"500ms", 500ms}, {"10s", 10s}, {"2m", 2min}, {"1.5h", 90min}, {"250us", 250us}, {"100ns", 100ns},
        {"0.5ms", 500us}, {"2.ms", 2ms}, {"1.25s", 1250ms}, {"0.000000002s", 2ns},
        {"", std::nullopt}, {"10", std::nullopt}, {"ms", std::nullopt}, {"-1s", std::nullopt},
        {"0s", std::nullopt}, {"0.1ns", std::nullopt}, {"1.2.3s", std::nullopt}, {"10 s", std::nullopt},
        {"10S", std::nullopt}, {"1e3ms", std::nullopt}, {"1min", std::nullopt}, {"101y", std::nullopt},
        {"876601h", std::nullopt}, {"876582h", 876582h}, {"99999999999999999999s", std::nullopt},
    };
    // Quoting the input in the failure message keeps the empty-string case identifiable.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(units::ParseDuration(text), expected) << "'" << text << "'";
}

TEST(Quantities, RatesTakeANumberWithThousandsOrMillions)
{
    // Only k and M multiply, and an optional case-sensitive "Hz" may follow. Zero, negatives and
    // "2000M" are rejected.
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"1000", 1000.0}, {"50k", 50e3}, {"2.5kHz", 2500.0}, {"1M", 1e6}, {"10Hz", 10.0}, {"0.5", 0.5},
        {"", std::nullopt}, {"k", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt}, {"5G", std::nullopt},
        {"2000M", std::nullopt}, {"10hz", std::nullopt}, {"1 k", std::nullopt},
    };
    // Each case is checked independently, so one failure doesn't hide the rest.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(units::ParseRate(text), expected) << "'" << text << "'";
}

}  // namespace
