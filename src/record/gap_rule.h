// When an interval between two samples is a gap: the one rule that the file, the summary, the
// progress line and watch all follow, so that they never disagree about what went unseen.
#pragma once

#include <chrono>
#include <cstdint>

namespace record {

// An interval is a gap when it is longer than both the floor and kFactor times the typical
// interval: the floor keeps the scheduler's ordinary hiccups of a few tens of microseconds out of
// the file, the factor keeps the samples of a slow --rate from all being gaps. An interval
// exactly at the limit is no gap.
class GapRule {
public:
    static constexpr int kFactor = 10;
    static constexpr std::chrono::nanoseconds kDefaultFloor = std::chrono::milliseconds(1);

    explicit GapRule(std::chrono::nanoseconds floor = kDefaultFloor) : m_floor(floor) {}

    // The interval samples are meant to be apart (a rate's period), or the median of those seen.
    void SetTypical(std::chrono::nanoseconds typical) { m_typical = typical; }

    std::chrono::nanoseconds Floor() const { return m_floor; }
    // The longest interval that is no gap.
    std::chrono::nanoseconds Limit() const;
    bool IsGap(std::chrono::nanoseconds interval) const { return interval > Limit(); }

private:
    std::chrono::nanoseconds m_floor;
    std::chrono::nanoseconds m_typical{0};
};

// The gaps a recording marked: how many, how long in all, the longest and where it began, and
// how many of them were times the port was lent to another program.
struct GapTally {
    std::int64_t count = 0;
    std::int64_t lent = 0;
    std::chrono::nanoseconds total{0};
    std::chrono::nanoseconds longest{0};
    std::chrono::nanoseconds longestFrom{0};

    void Add(std::chrono::nanoseconds from, std::chrono::nanoseconds to, bool wasLent);
};

}  // namespace record
