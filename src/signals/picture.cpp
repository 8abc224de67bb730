/*
 * Answers time lookups over a picture's changes by binary search, which relies on events being in
 * time order.
 */
#include "signals/picture.h"

#include <algorithm>

namespace live {

std::size_t Picture::FirstAfter(std::chrono::nanoseconds t) const
{
    // upper_bound puts changes at exactly t before the result. For example, with changes at 5, 10,
    // 10 and 20 and t = 10, it returns 3.
    const auto it = std::upper_bound(events.begin(), events.end(), t,
                                     [](std::chrono::nanoseconds time, const record::Event& e) { return time < e.time; });
    return static_cast<std::size_t>(it - events.begin());
}

record::Registers Picture::At(std::chrono::nanoseconds t) const
{
    const std::size_t after = FirstAfter(t);
    // The registers are those after the last change at or before t, or the start's if there is
    // none.
    return after == 0 ? start : events[after - 1].after;
}

}  // namespace live
