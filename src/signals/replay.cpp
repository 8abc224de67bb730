/*
 * Plays a slice of a picture into a sink through the same Begin, Record and End calls the sampler
 * makes, with times shifted so the slice starts at 0.
 */
#include "signals/replay.h"

#include <algorithm>

namespace live {

std::size_t Replay(const Picture& picture, std::chrono::nanoseconds from, std::chrono::nanoseconds to,
                   record::Sink& sink)
{
    from = std::max(from, picture.from);
    // For example, a picture covering 5 s..65 s asked for 2 s..70 s plays 5 s..65 s. A `to` that
    // falls before `from` is raised to `from`, giving an empty stretch.
    to = std::max(from, std::min(to, picture.now));
    sink.Begin(picture.At(from));
    std::size_t played = 0;
    for (std::size_t i = picture.FirstAfter(from); i < picture.events.size() && picture.events[i].time <= to; ++i) {
        record::Event event = picture.events[i];
        event.time -= from;
        // A gap that began before the stretch is made to begin at 0.
        if (event.gap)
            event.gap->from = std::max(event.gap->from - from, std::chrono::nanoseconds{0});
        sink.Record(event);
        ++played;
    }
    // The end is the stretch's length, even when its last change came earlier.
    sink.End(to - from);
    return played;
}

}  // namespace live
