#include "signals/live_capture.h"

#include "record/sampler.h"

#include <chrono>

namespace live {

LiveCapture::LiveCapture(io::Bus& bus, std::uint16_t base, RingLimits limits) : m_ring(limits, &m_clock)
{
    m_thread = std::thread([this, &bus, base] {
        // A sample every 50 us at most, sleeping between (the clock does not spin): fine enough
        // for a strobe's acknowledge, and it leaves the processor to the panel and the drawing.
        record::SamplerOptions options;
        options.period = std::chrono::microseconds(50);
        record::Sampler sampler(bus, base, m_clock, m_ring, options);
        sampler.Run(m_stop);
    });
}

LiveCapture::~LiveCapture()
{
    m_stop.store(true);
    m_thread.join();
}

}  // namespace live
