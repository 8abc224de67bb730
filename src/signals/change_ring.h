// The last changes of the port, as many as fit a fixed budget: the sampler's thread writes them
// as a sink, and the view takes copies to draw from. Memory is set when the ring is made and
// stays so however long it runs.
#pragma once

#include "record/clock.h"
#include "record/sink.h"
#include "signals/picture.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace live {

struct RingLimits {
    std::size_t changes = 200000;                            // at most this many kept
    std::chrono::nanoseconds span = std::chrono::minutes(1);  // and none older than this
};

class ChangeRing : public record::Sink {
public:
    // With a clock, the ring knows how far time has run while the port stays quiet; it must be
    // the sampler's own clock and outlive the ring.
    explicit ChangeRing(RingLimits limits, record::Clock* clock = nullptr);

    void Begin(const record::Registers& first) override;
    void Record(const record::Event& event) override;
    void End(std::chrono::nanoseconds last) override;
    bool Failed() const override { return false; }
    base::Result<void> Written() const override { return {}; }

    // Brings picture up to what the ring holds, reusing its storage. Under the ring's lock only
    // the changes the picture lacks are copied, so the sampler never waits for a whole copy.
    void CopyTo(Picture& picture) const;
    // The latest time the ring knows of: the clock's while sampling, else the last change's.
    std::chrono::nanoseconds Now() const;
    // The number of changes recorded since the first sample, those dropped included.
    std::uint64_t EndSeq() const;
    // Counts every change to what the ring holds, so a reader can tell it has nothing new.
    std::uint64_t Version() const { return m_version.load(std::memory_order_acquire); }
    const RingLimits& Limits() const { return m_limits; }

private:
    void DropOldest();

    RingLimits m_limits;
    record::Clock* m_clock;
    mutable std::mutex m_mutex;
    std::vector<record::Event> m_events;  // a circle of m_limits.changes slots
    std::size_t m_head = 0;               // the oldest
    std::size_t m_count = 0;
    std::uint64_t m_firstSeq = 0;
    record::Registers m_start;
    std::chrono::nanoseconds m_from{0};
    std::chrono::nanoseconds m_last{0};
    std::chrono::nanoseconds m_beganAt{0};
    std::uint64_t m_recording = 0;  // counts Begin calls
    bool m_begun = false;
    bool m_ended = false;
    std::atomic<std::uint64_t> m_version{0};
};

}  // namespace live
