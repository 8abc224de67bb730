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

// The demo on a port of the test's own, from time 0 of the clock, sampled when the clock says.
record::Progress RecordDemo(ScheduleClock& clock, record::SamplerOptions options, CaptureSink& sink)
{
    io::SharedLatches latches{};
    latches.control = 0x0C;
    io::SharedSimulatedPort port(latches, 0x378, [&] { return clock.Current(); });
    port.StartDemo();
    record::Sampler sampler(port, 0x378, clock, sink, options);
    const std::atomic<bool> stop{false};
    return sampler.Run(stop);
}

TEST(DemoRecording, EveryEdgeOfTheTableAndTheGapThatHidesABounce)
{
    // A sample every microsecond but none from 59.99 ms to 60.1 ms, where the switch is let go.
    ScheduleClock clock([](std::int64_t i) { return i <= 59990 ? i * 1us : 60100us + (i - 59991) * 1us; });
    CaptureSink sink;
    record::SamplerOptions options;
    options.duration = 100ms;
    options.gapFloor = 100us;
    const record::Progress progress = RecordDemo(clock, options, sink);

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
        // Busy rises during the strobe; the printer acknowledges and is ready again with nAck's rise.
        {30100us, "Busy_pin11", true}, {30200us, "nStrobe_pin1", true}, {30200us, "Select_pin13", true},
        {32300us, "nAck_pin10", false}, {32500us, "nAck_pin10", true}, {32500us, "Busy_pin11", false},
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

// The Signals view samples every 50 us: whatever the phase of its samples against the demo's
// cycle, the strobe and each of the printer's answers is seen, in the order the printer gives
// them, Busy falling with nAck's rise.
class DemoAtTheViewsRate : public testing::TestWithParam<nanoseconds> {};

TEST_P(DemoAtTheViewsRate, SeesTheStrobeAndEachAnswerInOrder)
{
    const nanoseconds phase = GetParam();
    // The demo starts at the first sample; the rest fall `phase` off the demo's 50 us grid.
    ScheduleClock clock([phase](std::int64_t i) { return i == 0 ? 0us : phase + i * 50us; });
    CaptureSink sink;
    record::SamplerOptions options;
    options.duration = 40ms;
    RecordDemo(clock, options, sink);

    std::vector<Edge> printer;
    for (const Edge& edge : Edges(sink.events))
        if (edge.wire == "nStrobe_pin1" || edge.wire == "Busy_pin11" || edge.wire == "nAck_pin10")
            printer.push_back(edge);
    ASSERT_EQ(printer.size(), 6u) << testing::PrintToString(printer);
    const std::vector<std::pair<std::string, bool>> order = {{"nStrobe_pin1", false}, {"Busy_pin11", true},
                                                             {"nStrobe_pin1", true},  {"nAck_pin10", false},
                                                             {"nAck_pin10", true},    {"Busy_pin11", false}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(std::make_pair(printer[i].wire, printer[i].high), order[i]) << i;
        if (i > 0 && i < 5) {
            EXPECT_LT(printer[i - 1].time, printer[i].time) << i << ": in a sample of its own";
        }
    }
    EXPECT_EQ(printer[4].time, printer[5].time);
}

INSTANTIATE_TEST_SUITE_P(Phases, DemoAtTheViewsRate, testing::Values(0us, 1us, 17us, 49us));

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
