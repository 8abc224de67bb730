/*
 * Turns the sampler's events into lines for a person: the first registers at 0 us, a line for any
 * gap an event ends, then one line per changed register with the pins whose level moved. Output is
 * flushed after each event that wrote something, so a watcher sees it at once.
 */
#include "record/watch_sink.h"

#include "record/quantities.h"
#include "record/wires.h"

#include <cinttypes>
#include <string>

namespace record {
namespace {

std::string Stamp(std::chrono::nanoseconds t)
{
    char text[32];
    // Microseconds, truncated and right-aligned in nine columns: 1520400 ns becomes five spaces,
    // then "1520 us".
    std::snprintf(text, sizeof text, "%9" PRId64 " us", static_cast<std::int64_t>(t.count() / 1000));
    return text;
}

}  // namespace

void WatchSink::Begin(const Registers& first)
{
    Print("%s  data 0x%02X  status 0x%02X  control 0x%02X\n", Stamp(std::chrono::nanoseconds{0}).c_str(), first.data,
          first.status, first.control);
    Flush();
}

void WatchSink::Record(const Event& event)
{
    const std::string stamp = Stamp(event.time);
    if (event.gap) {
        // A lent gap with an unknown holder is shown as lent to "another program".
        const std::string holder = event.gap->holder.empty() ? "another program" : event.gap->holder;
        Print("%s  unseen for %s since %" PRId64 " us%s%s\n", stamp.c_str(),
              FormatDuration(event.time - event.gap->from).c_str(),
              static_cast<std::int64_t>(event.gap->from.count() / 1000), event.gap->lent ? ": lent to " : "",
              event.gap->lent ? holder.c_str() : "");
    }
    for (io::lpt::Offset reg : io::lpt::kRegisters) {
        const std::uint8_t before = event.before.At(reg), after = event.after.At(reg);
        if (before == after)
            continue;
        std::string line = stamp + "  " + std::string(io::lpt::RegisterName(reg));
        char values[32];
        std::snprintf(values, sizeof values, " 0x%02X -> 0x%02X", before, after);
        line += values;
        const char* separator = "  ";
        for (const Wire& wire : Wires()) {
            // A pin is named only on its own register's line, and only if its level changed; the
            // first is set off by two spaces, the rest by commas.
            if (wire.line->reg != reg || High(wire, event.before) == High(wire, event.after))
                continue;
            line += separator + std::string(wire.name) + (High(wire, event.after) ? " rose" : " fell");
            separator = ", ";
        }
        Write(line + "\n");
    }
    // Someone is watching: each change is theirs as soon as it is seen.
    if (event.before != event.after || event.gap)
        Flush();
}

void WatchSink::End(std::chrono::nanoseconds last)
{
    (void)last;
    Flush();
}

}  // namespace record
