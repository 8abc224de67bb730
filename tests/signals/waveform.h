// A known waveform for the view's tests: pins set at given times, turned into the changes the
// sampler would hand its sink.
#pragma once

#include "io/line_names.h"
#include "record/sink.h"

#include <chrono>
#include <string_view>
#include <vector>

namespace signalstest {

using namespace std::chrono_literals;

// Every pin low, whatever sense its register bit has.
inline record::Registers AllLow()
{
    record::Registers regs;
    for (const io::lpt::Line& line : io::lpt::kLines) {
        std::uint8_t& reg = line.reg == io::lpt::kData ? regs.data : line.reg == io::lpt::kStatus ? regs.status : regs.control;
        reg = io::lpt::WithPin(line, reg, false);
    }
    return regs;
}

class Waveform {
public:
    explicit Waveform(record::Registers first = AllLow()) : m_now(first), m_first(first) {}

    // The pin named goes to that level at t (times must not go back).
    Waveform& Set(std::string_view name, bool high, std::chrono::nanoseconds t)
    {
        const io::lpt::Line& line = *io::lpt::FindLine(name);
        record::Registers next = m_now;
        std::uint8_t& reg = line.reg == io::lpt::kData ? next.data : line.reg == io::lpt::kStatus ? next.status : next.control;
        reg = io::lpt::WithPin(line, reg, high);
        m_events.push_back({t, m_now, next, std::nullopt});
        m_now = next;
        return *this;
    }
    // A pulse: high at t, low again after width.
    Waveform& Pulse(std::string_view name, std::chrono::nanoseconds t, std::chrono::nanoseconds width)
    {
        return Set(name, true, t).Set(name, false, t + width);
    }
    // The port went unseen from `from` until the next change, which comes at t with no change.
    Waveform& Gap(std::chrono::nanoseconds from, std::chrono::nanoseconds t, bool lent = false)
    {
        m_events.push_back({t, m_now, m_now, record::Gap{from, lent, {}}});
        return *this;
    }

    void Play(record::Sink& sink, std::chrono::nanoseconds end) const
    {
        sink.Begin(m_first);
        for (const record::Event& event : m_events)
            sink.Record(event);
        sink.End(end);
    }
    const std::vector<record::Event>& Events() const { return m_events; }

private:
    record::Registers m_now;
    record::Registers m_first;
    std::vector<record::Event> m_events;
};

}  // namespace livetest
