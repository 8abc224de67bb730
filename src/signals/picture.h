// What the view draws from: a copy of the ring at one moment, the registers at its start and
// every change after, in time order, with the index of where each lane changes.
#pragma once

#include "record/sink.h"
#include "signals/edge_index.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace live {

struct Picture {
    bool begun = false;            // nothing is known before the sampler's first sample
    record::Registers start;       // the registers at `from`
    std::chrono::nanoseconds from{0};
    std::vector<record::Event> events;  // after `from`, in time order
    std::uint64_t firstSeq = 0;         // the number of events[0] among all changes ever kept
    std::chrono::nanoseconds now{0};    // the latest time the picture knows of
    std::uint64_t recording = 0;        // which of the ring's recordings it shows
    EdgeIndex index;                    // of events, kept with them by ChangeRing::CopyTo

    // The registers as they stood at t (the start's for a time before `from`).
    record::Registers At(std::chrono::nanoseconds t) const;
    // The index of the first event after t.
    std::size_t FirstAfter(std::chrono::nanoseconds t) const;
    // The number among all changes of the event after the last one held.
    std::uint64_t EndSeq() const { return firstSeq + events.size(); }
    // The change numbered seq, which the picture holds.
    const record::Event& Numbered(std::uint64_t seq) const { return events[static_cast<std::size_t>(seq - firstSeq)]; }
};

}  // namespace live
