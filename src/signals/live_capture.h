// The sampler on a thread of its own, feeding a ring of changes for as long as the view is open.
// It reads the port through the bus it is given and never writes.
#pragma once

#include "io/bus.h"
#include "record/clock.h"
#include "signals/change_ring.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace live {

class LiveCapture {
public:
    // bus must outlive the capture, and be safe to read from another thread while the panel
    // writes to it.
    LiveCapture(io::Bus& bus, std::uint16_t base, RingLimits limits);
    ~LiveCapture();
    LiveCapture(const LiveCapture&) = delete;
    LiveCapture& operator=(const LiveCapture&) = delete;

    const ChangeRing& Ring() const { return m_ring; }

private:
    record::SteadyClock m_clock{std::chrono::nanoseconds{0}};
    ChangeRing m_ring;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace live
