// The figures as told and the interval statistics the summary is made of.
#include "record/interval_stats.h"
#include "record/quantities.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// Each rate in hertz becomes a period in whole nanoseconds: 1000 Hz gives 1 ms, and 3 Hz gives
// 333333333.3 ns, kept as 333333333.
TEST(Quantities, PeriodsOfRates)
{
    EXPECT_EQ(record::PeriodOf(1000.0), 1ms);
    EXPECT_EQ(record::PeriodOf(3.0), 333333333ns);
    EXPECT_EQ(record::PeriodOf(1e9), 1ns);
}

TEST(Quantities, FiguresAreToldInTheirOwnScale)
{
    // Below a microsecond the count is shown whole; above it, three significant digits in the unit
    // that fits: 12345 ns gives "12.3 us".
    EXPECT_EQ(record::FormatDuration(850ns), "850 ns");
    EXPECT_EQ(record::FormatDuration(12345ns), "12.3 us");
    EXPECT_EQ(record::FormatDuration(1250us), "1.25 ms");
    // Seconds keep three decimals, and past a minute whole minutes come first: 182500 ms is 182.5
    // s, "3 min 2.5 s".
    EXPECT_EQ(record::FormatDuration(2500ms), "2.500 s");
    EXPECT_EQ(record::FormatDuration(182500ms), "3 min 2.5 s");
    // Rounded to the digits shown before the unit is chosen: never "1000.0 us" or "1 min 60.0 s".
    EXPECT_EQ(record::FormatDuration(999960ns), "1.00 ms");
    // 999.949 us rounds to 999.9 and stays in microseconds, while 999960 ns rounds to 1000.0 and
    // so moves up to "1.00 ms".
    EXPECT_EQ(record::FormatDuration(999949ns), "999.9 us");
    EXPECT_EQ(record::FormatDuration(999996us), "1.000 s");
    EXPECT_EQ(record::FormatDuration(119970ms), "2 min 0.0 s");
    EXPECT_EQ(record::FormatDuration(59999600us), "1 min 0.0 s");
    EXPECT_EQ(record::FormatRate(850.0), "850 Hz");
    EXPECT_EQ(record::FormatRate(12345.0), "12.3 kHz");
    EXPECT_EQ(record::FormatRate(1.25e6), "1.25 MHz");
}

TEST(IntervalStats, MedianExactBelow512NanosecondsAndWithin1In256Above)
{
    struct Case {
        std::vector<std::int64_t> intervals;
        std::int64_t median;
    };
    // With an even count the lower middle interval is the median: 200 of 100 to 400. Above 511 ns,
    // intervals are kept in steps, and the median is the bottom of its step: 123456789 is in step
    // 470 of 262144 ns, 123207680.
    const std::vector<Case> cases = {
        {{}, 0},
        {{7}, 7},
        {{3, 1, 2}, 2},
        {{100, 200, 300, 400}, 200},
        {{511, 511, 1}, 511},
        {{1000, 1000, 1000, 999999}, 1000},
        {{3000, 3001, 3002}, 3000},  // 3000..3007 share a step of 8
        {{123456789}, 123207680},  // a step of 262144 ns
    };
    for (const Case& c : cases) {
        record::IntervalStats stats;
        for (std::int64_t interval : c.intervals)
            stats.Add(nanoseconds(interval), 1s);
        // The case's interval count names the failing case.
        EXPECT_EQ(stats.Median(), nanoseconds(c.median)) << c.intervals.size();
        if (!c.intervals.empty()) {
            EXPECT_LE(stats.Median().count(), c.median);
            EXPECT_GT(static_cast<double>(stats.Median().count()), c.median * (1 - 1.0 / 256) - 1);
        }
    }
}

TEST(IntervalStats, LongestAndWhereAndTheCountAboveALimit)
{
    record::IntervalStats stats;
    std::chrono::nanoseconds t{0};
    for (int i = 0; i < 1000; ++i) {
        // Ten intervals of 12 us (i = 7, 107, ... 907), one of 80 us at i = 500, and 989 of 1 us.
        const nanoseconds interval = i == 500 ? 80us : i % 100 == 7 ? 12us : 1us;
        t += interval;
        stats.Add(interval, t);
    }
    EXPECT_EQ(stats.Count(), 1000);
    EXPECT_EQ(stats.Longest(), 80us);
    // The longest interval's start: 495 intervals of 1 us and 5 of 12 us before it, 555 us.
    EXPECT_EQ(stats.LongestFrom(), 500 * 1us + 5 * 11us);
    EXPECT_EQ(stats.Median(), 1us);
    // The ten 12 us intervals and the 80 us one.
    EXPECT_EQ(stats.CountLongerThan(10us), 11);
    EXPECT_EQ(stats.CountLongerThan(20us), 1);
    EXPECT_EQ(stats.CountLongerThan(100us), 0);
    // Intervals of an hour count as the longest the histogram keeps, and are still counted.
    stats.Add(3600s, t + 3600s);
    EXPECT_EQ(stats.Longest(), 3600s);
    EXPECT_EQ(stats.CountLongerThan(20us), 2);
}

}  // namespace
