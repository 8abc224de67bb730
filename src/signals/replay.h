// A stretch of a picture played into a recorder's sink, as if the sampler were writing it: the
// registers at its start at time 0, each change and gap in it, then its end.
#pragma once

#include "record/sink.h"
#include "signals/picture.h"

#include <chrono>
#include <cstddef>

namespace live {

// Plays [from, to] of the picture (clipped to what it knows) into the sink; times are counted
// from `from`. Returns the number of changes played.
std::size_t Replay(const Picture& picture, std::chrono::nanoseconds from, std::chrono::nanoseconds to,
                   record::Sink& sink);

}  // namespace live
