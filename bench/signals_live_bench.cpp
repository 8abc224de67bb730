// The Signals view while it runs, on the simulated port: what its drawing costs the sampler
// beside it, what the view costs a core with the port quiet and with the demo playing, and its
// memory over a long run. The view's part is what SignalsWindow does each frame (take what is
// new, paint it if it changed) on this thread, painting into an image of the window's size on
// Qt's offscreen platform; the capture is the view's own, on its own thread.
#include "io/shared_simulated_port.h"
#include "signals/live_capture.h"
#include "signals/rows.h"
#include "signals/signal_view.h"
#include "signals/traces.h"
#include "ui/qt/signals_painter.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <time.h>

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr std::uint16_t kBase = 0x378;

// Counts what the capture reads: three registers a sample.
class CountingBus : public io::Bus {
public:
    explicit CountingBus(io::Bus& inner) : m_inner(inner) {}
    std::uint8_t In(std::uint16_t port) override
    {
        reads.fetch_add(1, std::memory_order_relaxed);
        return m_inner.In(port);
    }
    void Out(std::uint16_t port, std::uint8_t value) override { m_inner.Out(port, value); }
    std::string WayTo(std::uint16_t base) const override { return m_inner.WayTo(base); }

    std::atomic<std::uint64_t> reads{0};

private:
    io::Bus& m_inner;
};

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Live {
    double samplesPerSecond = 0;
    double viewCpuShare = 0;  // of one core, this thread's
    double framesPerSecond = 0;
};

// The port, quiet or with the demo playing, sampled as the view samples it for `length`; with
// the view open, this thread keeps the window's pace: every 16 ms the model takes what is new
// and is painted when it changed.
Live RunLive(bool demo, bool viewOpen, std::chrono::milliseconds length)
{
    io::SharedLatches latches{};
    latches.control = 0x0C;
    io::SharedSimulatedPort port(latches, kBase, [] { return Steady::now().time_since_epoch(); });
    if (demo)
        port.StartDemo();
    CountingBus counting(port);
    live::LiveCapture capture(counting, kBase, live::RingLimits{});
    std::optional<live::SignalView> view;
    if (viewOpen)
        view.emplace(capture.Ring(), live::ViewOptions{});
    QImage image(900, 560, QImage::Format_RGB32);
    const ui::qt::SignalsLayout layout = ui::qt::LayOut(image.size(), QFontMetrics(QApplication::font()));
    const QPalette palette = QApplication::palette();

    std::this_thread::sleep_for(50ms);  // the capture's first sample
    const std::uint64_t reads0 = counting.reads.load();
    const double cpu0 = ThreadCpuSeconds();
    const Steady::time_point t0 = Steady::now();
    int frames = 0;
    for (Steady::time_point next = t0 + 16ms; next < t0 + length; next += 16ms) {
        std::this_thread::sleep_until(next);
        if (view && view->Update()) {
            QPainter painter(&image);
            ui::qt::PaintSignals(painter, *view, layout, palette);
            ++frames;
        }
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - t0).count();
    Live out;
    out.samplesPerSecond = static_cast<double>(counting.reads.load() - reads0) / 3 / seconds;
    out.viewCpuShare = (ThreadCpuSeconds() - cpu0) / seconds;
    out.framesPerSecond = frames / seconds;
    return out;
}

// A clock the run sets: simulated time, so that minutes of changes take seconds.
class SetClock : public record::Clock {
public:
    std::chrono::nanoseconds Now() override { return now; }
    void SleepUntil(std::chrono::nanoseconds t) override { now = std::max(now, t); }
    std::chrono::nanoseconds now{0};
};

long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Memory over a long time open: 20 000 changes a second (D0 toggling every 50 us, the fastest
// the view samples) into the view's ring for ten minutes of a set clock, the view taking them
// and working out a frame every second of it. The resident set after one minute (the ring full
// by its count from 10 s on) against after ten; registered first, so no other run has raised
// the peak.
void BM_MemoryOverTenMinutes(benchmark::State& state)
{
    long atOne = 0, atTen = 0, peak = 0;
    for (auto _ : state) {
        SetClock clock;
        live::ChangeRing ring(live::RingLimits{}, &clock);
        live::SignalView view(ring, live::ViewOptions{});
        record::Registers regs;
        ring.Begin(regs);
        for (std::int64_t i = 1; clock.now < 10min; ++i) {
            clock.now = i * 50us;
            record::Registers next = regs;
            next.data ^= 0x01;
            ring.Record({clock.now, regs, next, std::nullopt});
            regs = next;
            if (i % 20000 == 0) {
                view.Update();
                for (const live::Row& row : live::Rows())
                    benchmark::DoNotOptimize(live::LineStretches(view.Shown(), row, view.ShownWindow(), 1600));
            }
            if (clock.now == 1min)
                atOne = StatusKiB("VmRSS");
        }
        atTen = StatusKiB("VmRSS");
        peak = StatusKiB("VmHWM");
    }
    state.counters["rss_KiB_1min"] = static_cast<double>(atOne);
    state.counters["rss_KiB_10min"] = static_cast<double>(atTen);
    state.counters["ratio"] = static_cast<double>(atTen) / static_cast<double>(atOne);
    state.counters["peak_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_MemoryOverTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// The sampler's rate with the view open and drawing against the view closed, the demo playing
// (the view draws every frame). The two take turns, so that a change in the machine's load
// falls on both.
void BM_SamplerRateViewOpenAgainstClosed(benchmark::State& state)
{
    double closed = 0, open = 0, frames = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 3; ++turn) {
            closed += RunLive(true, false, 2s).samplesPerSecond;
            const Live withView = RunLive(true, true, 2s);
            open += withView.samplesPerSecond;
            frames += withView.framesPerSecond;
        }
    }
    state.counters["closed_samples_per_s"] = closed / 3;
    state.counters["open_samples_per_s"] = open / 3;
    state.counters["ratio"] = open / closed;
    state.counters["frames_per_s"] = frames / 3;
}
BENCHMARK(BM_SamplerRateViewOpenAgainstClosed)->Iterations(1)->Unit(benchmark::kSecond);

// The view's own CPU, as a share of one core, and how often it painted: quiet port (range 0)
// and the demo playing (range 1).
void BM_ViewCpu(benchmark::State& state)
{
    Live live;
    for (auto _ : state)
        live = RunLive(state.range(0) != 0, true, 10s);
    state.counters["view_cpu_percent"] = live.viewCpuShare * 100;
    state.counters["frames_per_s"] = live.framesPerSecond;
    state.counters["samples_per_s"] = live.samplesPerSecond;
}
BENCHMARK(BM_ViewCpu)->ArgName("demo")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);


}  // namespace

int main(int argc, char** argv)
{
    // The painter needs fonts and a palette, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
