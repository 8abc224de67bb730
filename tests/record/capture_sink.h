// A sink that keeps what it is given, for tests to look at, and the edges of what it kept.
#pragma once

#include "record/sink.h"
#include "record/wires.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace recordtest {

class CaptureSink : public record::Sink {
public:
    void Begin(const record::Registers& regs) override { first = regs; }
    void Record(const record::Event& event) override { events.push_back(event); }
    void End(std::chrono::nanoseconds last) override { end = last; }
    bool Failed() const override { return failed; }
    base::Result<void> Written() const override
    {
        if (failed)
            return base::Problem{"No space left on device"};
        return {};
    }

    record::Registers first;
    std::vector<record::Event> events;
    std::optional<std::chrono::nanoseconds> end;
    bool failed = false;
};

// One pin's level changing at a time, as a recording shows it.
struct Edge {
    std::chrono::nanoseconds time;
    std::string wire;
    bool high;
    friend bool operator==(const Edge&, const Edge&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Edge& edge)
{
    return os << edge.time.count() << " ns " << edge.wire << (edge.high ? " rose" : " fell");
}

inline std::vector<Edge> Edges(const std::vector<record::Event>& events)
{
    std::vector<Edge> edges;
    for (const record::Event& event : events)
        for (const record::Wire& wire : record::Wires())
            if (record::High(wire, event.before) != record::High(wire, event.after))
                edges.push_back({event.time, std::string(wire.name), record::High(wire, event.after)});
    return edges;
}

}  // namespace recordtest
