// Saves a known waveform from the Signals view as a user does, for the readers no one here
// wrote: the whole ring and what is shown, as VCD and CSV, into the directory given. Writes
// expected_edges.txt ("<ns> <wire> <0|1>", the edges played, in pin order at one time) and
// prints the four saved files' paths, one a line: all VCD, all CSV, shown VCD, shown CSV.
#include "signals/change_ring.h"
#include "signals/signal_view.h"
#include "signals/view_input.h"
#include "signals/waveform.h"
#include "record/wires.h"

#include <cstdio>
#include <string>

namespace {

using namespace signalstest;

class ManualClock : public record::Clock {
public:
    std::chrono::nanoseconds Now() override { return now; }
    void SleepUntil(std::chrono::nanoseconds t) override { now = std::max(now, t); }
    std::chrono::nanoseconds now{0};
};

// The path the view's status line names after a save, or empty.
std::string Saved(live::SignalView& view, char key)
{
    if (!live::Press(view, live::Key::Char, key))
        return {};
    const std::string status = view.Status();
    const std::size_t to = status.find(" to ");
    return status.rfind("Saved ", 0) == 0 && to != std::string::npos ? status.substr(to + 4) : std::string();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_saves <out dir>\n");
        return 2;
    }
    Waveform wave;
    // Microseconds long in all: sigrok-cli turns a VCD into one row per nanosecond.
    wave.Set("D0", true, 5us).Set("Strobe", true, 10us).Set("Busy", true, 10500ns);
    wave.Set("Strobe", false, 12us).Set("Busy", false, 14us).Pulse("Ack", 14100ns, 700ns);
    wave.Set("D7", true, 20us).Set("Error", true, 20300ns);
    ManualClock clock;
    live::ChangeRing ring({1000, std::chrono::minutes(1)}, &clock);
    wave.Play(ring, 30us);
    clock.now = 30us;
    live::ViewOptions options;
    options.saveDirectory = argv[1];
    options.span = 40us;
    live::SignalView view(ring, options);
    view.Update();

    std::FILE* expected = std::fopen((std::string(argv[1]) + "/expected_edges.txt").c_str(), "w");
    if (expected == nullptr)
        return 1;
    for (const record::Event& event : wave.Events())
        for (const record::Wire& wire : record::Wires())
            if (record::High(wire, event.before) != record::High(wire, event.after))
                std::fprintf(expected, "%lld %.*s %d\n", static_cast<long long>(event.time.count()),
                             static_cast<int>(wire.name.size()), wire.name.data(), record::High(wire, event.after));
    std::fclose(expected);

    for (char key : {'S', 'C', 's', 'c'}) {
        const std::string path = Saved(view, key);
        if (path.empty()) {
            std::fprintf(stderr, "make_saves: '%c' saved nothing: %s\n", key, view.Status().c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
