// The demo source on the shared simulated port, recorded on a test clock: every edge of its
// table at the first sample at or after it, and a gap that hides a bounce, gap for gap.
#include "capture_sink.h"
#include "io/shared_simulated_port.h"
#include "record/sampler.h"
#include "record/vcd_sink.h"
#include "record/wires.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace recordtest;
using std::chrono::nanoseconds;


TEST(DemoRecording, EveryEdgeOfTheTableAndTheGapThatHidesABounce)
{
    // A sample every microsecond but none from 59.99 ms to 60.1 ms, where the switch is let go.
    ScheduleClock clock([](std::int64_t i) { return i <= 59990 ? i * 1us : 60100us + (i - 59991) * 1us; });
    io::SharedLatches latches{};
    latches.control = 0x0C;
    io::SharedSimulatedPort port(latches, 0x378, [&] { return clock.Current(); });
    port.StartDemo();
    CaptureSink sink;
    record::SamplerOptions options;
    options.duration = 100ms;
    options.gapFloor = 100us;
    record::Sampler sampler(port, 0x378, clock, sink, options);
    const std::atomic<bool> stop{false};
    const record::Progress progress = sampler.Run(stop);

    const std::vector<Edge> edges = Edges(sink.events);
    std::vector<std::pair<nanoseconds, nanoseconds>> gaps;
    for (const record::Event& event : sink.events)
        if (event.gap)
            gaps.emplace_back(event.gap->from, event.time);
    const std::vector<Edge> expected = {
        // The switch pressed, bouncing.
        {10000us, "PaperEnd_pin12", true}, {10040us, "PaperEnd_pin12", false}, {10100us, "PaperEnd_pin12", true},
        {10180us, "PaperEnd_pin12", false}, {10300us, "PaperEnd_pin12", true},
        // 'A' written, then strobed; the plug brings nStrobe back on Select.
        {29000us, "D0_pin2", true}, {29000us, "D6_pin8", true},
        {30000us, "nStrobe_pin1", false}, {30000us, "Select_pin13", false},
        // Busy rose 500 ns into the strobe: seen at the next sample, with the strobe's end.
        {30001us, "nStrobe_pin1", true}, {30001us, "Busy_pin11", true}, {30001us, "Select_pin13", true},
        {30010us, "nAck_pin10", false}, {30015us, "nAck_pin10", true}, {30015us, "Busy_pin11", false},
        // Let go at 60 ms: the fall and the bounce back up fall in the gap; the last fall is seen.
        {60150us, "PaperEnd_pin12", false},
        // The 2 ms trigger pulse.
        {80000us, "nError_pin15", false}, {82000us, "nError_pin15", true},
    };
    EXPECT_EQ(edges, expected);
    EXPECT_EQ(gaps, (std::vector<std::pair<nanoseconds, nanoseconds>>{{59990us, 60100us}}));
    EXPECT_EQ(progress.gaps.count, 1);
    EXPECT_EQ(progress.gaps.total, 110us);
}

// Ten seconds of a quiet port, a sample every 10 us and two hold-ups of 5 ms: the file holds the
// header, the two gaps and the end, a kilobyte or so.
TEST(QuietRecording, TenSecondsLeaveTheHeaderAndTheGapMarks)
{
    const auto at = [](std::int64_t i) {
        nanoseconds t = i * 10us;
        t += t >= 3s ? 5ms : 0ms;
        t += t >= 7s ? 5ms : 0ms;
        return t;
    };
    ScheduleClock clock(at);
    io::SharedLatches latches{};
    latches.control = 0x0C;
    io::SharedSimulatedPort port(latches, 0x378, [&] { return clock.Current(); });
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    record::VcdSink sink(file, {"date", "version", "comment"});
    record::SamplerOptions options;
    options.duration = 10s;
    record::Sampler sampler(port, 0x378, clock, sink, options);
    const std::atomic<bool> stop{false};
    const record::Progress progress = sampler.Run(stop);
    EXPECT_GT(progress.samples, 999000);
    EXPECT_EQ(progress.gaps.count, 2);
    std::fflush(file);
    const long size = std::ftell(file);
    std::fclose(file);
    EXPECT_GT(size, 500);
    EXPECT_LT(size, 1200) << "a quiet port's file grows with gaps, never with samples";
}

}  // namespace
