/*
 * Limit is the larger of the floor and ten times the typical interval, so a typical of 0 leaves
 * just the floor; GapTally sums the gaps.
 */
#include "record/gap_rule.h"

#include <algorithm>

namespace record {

std::chrono::nanoseconds GapRule::Limit() const
{
    return std::max(m_floor, kFactor * m_typical);
}

void GapTally::Add(std::chrono::nanoseconds from, std::chrono::nanoseconds to, bool wasLent)
{
    ++count;
    lent += wasLent ? 1 : 0;
    total += to - from;
    if (to - from > longest) {
        longest = to - from;
        longestFrom = from;
    }
}

}  // namespace record
