// The sampler against the simulated port playing known waveforms on its inputs: every edge is
// found at the first sample at or after it, gaps are marked and counted, nothing is written.
#include "record/sampler.h"

#include "capture_sink.h"
#include "io/recording_bus.h"
#include "io/register_map.h"
#include "io/simulated_port.h"
#include "io/waveform_inputs.h"
#include "record/wires.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace recordtest;
using std::chrono::nanoseconds;
namespace lpt = io::lpt;

constexpr std::uint16_t kBase = 0x378;


// The simulated port with waveforms on nAck and Busy, every access logged, sampled on a script.
class Recording : public testing::Test {
protected:
    Recording()
    {
        // nAck: a 2 us low pulse, a fall at 100 us, a pulse inside the gap of the gap schedule,
        // an edge at 260 us inside the gap, one at 350 us after it. Busy: a 1 us high pulse.
        m_waveforms = {
            {lpt::kAck, true, {5us, 7us, 100us, 120us, 250us, 251us, 260us, 350us}},
            {lpt::kBusy, false, {50us, 51us}},
        };
    }

    record::Progress Record(std::function<nanoseconds(std::int64_t)> schedule, record::SamplerOptions options)
    {
        ScheduleClock clock(std::move(schedule));
        io::WaveformInputs inputs(m_port, kBase, m_waveforms, [&] { return clock.Current(); });
        io::RecordingBus logged(inputs);
        record::Sampler sampler(logged, kBase, clock, sink, options);
        const record::Progress progress = sampler.Run(m_stop);
        for (const io::Access& access : logged.Log())
            m_writes += access.kind == io::Access::Kind::Write ? 1 : 0;
        return progress;
    }

    static record::SamplerOptions For(nanoseconds duration)
    {
        record::SamplerOptions options;
        options.duration = duration;
        return options;
    }

    io::SimulatedPort m_port{{kBase}};
    std::vector<io::Waveform> m_waveforms;
    std::atomic<bool> m_stop{false};
    CaptureSink sink;
    int m_writes = 0;
};

TEST_F(Recording, EveryEdgeAtTheFirstSampleAtOrAfterIt)
{
    // A sample every microsecond, the first at 0: each edge is seen exactly at its time.
    const record::Progress progress = Record([](std::int64_t i) { return i * 1us; }, For(400us));
    const std::vector<Edge> expected = {
        {5us, "nAck_pin10", false},   {7us, "nAck_pin10", true},   {50us, "Busy_pin11", true},
        {51us, "Busy_pin11", false},  {100us, "nAck_pin10", false}, {120us, "nAck_pin10", true},
        {250us, "nAck_pin10", false}, {251us, "nAck_pin10", true},  {260us, "nAck_pin10", false},
        {350us, "nAck_pin10", true},
    };
    EXPECT_EQ(Edges(sink.events), expected);
    EXPECT_TRUE(record::High(record::Wires()[9], sink.first)) << "nAck starts high";
    EXPECT_EQ(progress.samples, 401);
    EXPECT_EQ(progress.changes, 10);
    EXPECT_EQ(progress.elapsed, 400us);
    EXPECT_DOUBLE_EQ(progress.Rate(), 1e6);
    EXPECT_EQ(sink.end, 400us);
    EXPECT_EQ(m_writes, 0) << "a recording never writes";
    for (const record::Event& event : sink.events)
        EXPECT_FALSE(event.gap) << event.time.count();
}

TEST_F(Recording, AGapHidesWhatHappenedInItAndIsMarkedAndCounted)
{
    // Samples every 3 us up to 198 us, then none until 300 us. Busy's 1 us pulse falls between
    // the samples at 48 and 51 us; nAck's pulse at 250 us is lost in the gap and its edge at
    // 260 us is seen late, at the first sample after it.
    const auto schedule = [](std::int64_t i) { return i <= 66 ? i * 3us : 300us + (i - 67) * 3us; };
    record::SamplerOptions options = For(360us);
    options.gapFloor = 10us;
    const record::Progress progress = Record(schedule, options);
    const std::vector<Edge> expected = {
        {6us, "nAck_pin10", false},   {9us, "nAck_pin10", true},   {102us, "nAck_pin10", false},
        {120us, "nAck_pin10", true},  {300us, "nAck_pin10", false}, {351us, "nAck_pin10", true},
    };
    EXPECT_EQ(Edges(sink.events), expected);
    std::vector<nanoseconds> gapEnds;
    for (const record::Event& event : sink.events) {
        if (event.gap) {
            gapEnds.push_back(event.time);
            EXPECT_EQ(event.gap->from, 198us);
            EXPECT_FALSE(event.gap->lent);
        }
    }
    EXPECT_EQ(gapEnds, std::vector<nanoseconds>{300us});
    EXPECT_EQ(progress.longest, 102us);
    EXPECT_EQ(progress.longestFrom, 198us);
    EXPECT_EQ(progress.median, 3us);
    EXPECT_EQ(progress.gaps.count, 1);
    EXPECT_EQ(progress.gaps.total, 102us);
    EXPECT_EQ(progress.gaps.longest, 102us);
    EXPECT_EQ(progress.gaps.longestFrom, 198us);
    EXPECT_EQ(progress.gapLimit, 30us) << "ten times the median, above the floor";
}

TEST_F(Recording, AGapWithoutAChangeIsStillRecorded)
{
    m_waveforms.clear();
    const auto schedule = [](std::int64_t i) { return i <= 100 ? i * 1us : 150us + (i - 101) * 1us; };
    record::SamplerOptions options = For(200us);
    options.gapFloor = 10us;
    Record(schedule, options);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].time, 150us);
    EXPECT_EQ(sink.events[0].before, sink.events[0].after);
    ASSERT_TRUE(sink.events[0].gap);
    EXPECT_EQ(sink.events[0].gap->from, 100us);
}

// A bus that lends the port to a waiting driver at its third yield.
class LendingBus : public io::Bus {
public:
    explicit LendingBus(io::Bus& inner) : m_inner(inner) {}
    std::uint8_t In(std::uint16_t port) override { return m_inner.In(port); }
    void Out(std::uint16_t port, std::uint8_t value) override { m_inner.Out(port, value); }
    std::string WayTo(std::uint16_t) const override { return "lending"; }
    bool Yield(std::uint16_t base) override
    {
        EXPECT_EQ(base, kBase);
        return ++yields == 3;
    }
    std::string LentTo(std::uint16_t) const override { return "lp0"; }
    int yields = 0;

private:
    io::Bus& m_inner;
};

TEST_F(Recording, APortLentToAnotherDriverIsAGapHoweverShort)
{
    ScheduleClock clock([](std::int64_t i) { return i * 1us; });
    LendingBus lending(m_port);
    record::SamplerOptions options = For(100us);
    options.yieldEvery = 10us;
    record::Sampler sampler(lending, kBase, clock, sink, options);
    const record::Progress progress = sampler.Run(m_stop);
    // Yields after the samples at 10, 20 and 30 us; the third lent the port until the next one.
    EXPECT_EQ(lending.yields, 10);
    EXPECT_EQ(progress.gaps.lent, 1);
    EXPECT_EQ(progress.gaps.count, 1);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].time, 31us);
    ASSERT_TRUE(sink.events[0].gap);
    EXPECT_EQ(sink.events[0].gap->from, 30us);
    EXPECT_TRUE(sink.events[0].gap->lent);
    // Who had it, as the bus names it, on the gap and in the summary.
    EXPECT_EQ(sink.events[0].gap->holder, "lp0");
    EXPECT_EQ(progress.lentTo, "lp0");
}

TEST_F(Recording, AtARateSamplesOnScheduleAndEndsAtTheDuration)
{
    SleepingClock clock(100ns, 2us);
    io::WaveformInputs inputs(m_port, kBase, m_waveforms, [&] { return clock.Current(); });
    record::SamplerOptions options = For(1ms);
    options.period = 100us;
    record::Sampler sampler(inputs, kBase, clock, sink, options);
    const record::Progress progress = sampler.Run(m_stop);
    EXPECT_EQ(progress.samples, 11);
    EXPECT_GE(progress.elapsed, 1ms);
    EXPECT_LT(progress.elapsed, 1ms + 10us);
    // nAck's 2 us pulse at 5 us falls between two samples; the fall at 100 us is seen at the
    // sample after it.
    const std::vector<Edge> edges = Edges(sink.events);
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(edges[0].wire, "nAck_pin10");
    EXPECT_GE(edges[0].time, 100us);
    EXPECT_LT(edges[0].time, 110us);
}

// One rule decides: an interval is a gap when it is longer than the floor and ten times the
// typical interval; one exactly at the limit is none. What the sink is handed is what is counted.
TEST_F(Recording, OneGapRuleForTheFileAndTheCounts)
{
    struct Case {
        nanoseconds floor;
        nanoseconds interval;  // after 100 samples 1 us apart
        bool gap;
    };
    const Case cases[] = {
        {1ms, 1ms, false},        {1ms, 1ms + 1ns, true}, {1ms, 999us, false}, {1ms, 50us, false},
        {5us, 10us, false},       {5us, 10us + 1ns, true},  // the median's ten times above the floor
        {100ms, 99ms, false},     {100ms, 101ms, true},
    };
    m_waveforms.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << c.floor.count() << " ns, interval " << c.interval.count());
        CaptureSink captured;
        ScheduleClock clock([&](std::int64_t i) { return i <= 100 ? i * 1us : 100us + c.interval + (i - 101) * 1us; });
        record::SamplerOptions options;
        options.duration = 100us + c.interval + 50us;
        options.gapFloor = c.floor;
        record::Sampler sampler(m_port, kBase, clock, captured, options);
        const record::Progress progress = sampler.Run(m_stop);
        EXPECT_EQ(progress.gaps.count, c.gap ? 1 : 0);
        EXPECT_EQ(captured.events.size(), c.gap ? 1u : 0u) << "a quiet port: only the gap is written";
        if (c.gap) {
            EXPECT_EQ(progress.gaps.total, c.interval);
            EXPECT_EQ(captured.events[0].gap->from, 100us);
        }
    }
}

// Whatever lends the port says when and to whom; that interval is a gap however short, counted
// as lent, and the sampler goes on.
class AnnouncingBus : public io::Bus {
public:
    AnnouncingBus(io::Bus& inner, record::Clock& clock) : m_inner(inner), m_clock(clock) {}
    std::uint8_t In(std::uint16_t port) override { return m_inner.In(port); }
    void Out(std::uint16_t port, std::uint8_t value) override { m_inner.Out(port, value); }
    std::string WayTo(std::uint16_t) const override { return "lending"; }
    bool Yield(std::uint16_t) override
    {
        if (++yields == 2 || yields == 4)
            sampler->PortUnavailable(m_clock.Now(), m_clock.Now(), yields == 2 ? "lpd" : "");
        return false;
    }
    record::Sampler* sampler = nullptr;
    int yields = 0;

private:
    io::Bus& m_inner;
    record::Clock& m_clock;
};

TEST_F(Recording, APortLentIsAGapTheSummaryAndProgressCount)
{
    ScheduleClock clock([](std::int64_t i) { return i * 1us; });
    AnnouncingBus lending(m_port, clock);
    record::SamplerOptions options = For(100us);
    options.yieldEvery = 20us;
    options.progressEvery = 60us;
    record::Sampler sampler(lending, kBase, clock, sink, options);
    lending.sampler = &sampler;
    std::vector<std::int64_t> lentSoFar;
    sampler.OnProgress([&](const record::Progress& progress) {
        lentSoFar.push_back(progress.gaps.lent);
        EXPECT_EQ(progress.gaps.count, progress.gaps.lent);
    });
    const record::Progress progress = sampler.Run(m_stop);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_TRUE(sink.events[0].gap && sink.events[0].gap->lent);
    EXPECT_EQ(sink.events[0].gap->holder, "lpd");
    EXPECT_TRUE(sink.events[1].gap && sink.events[1].gap->lent);
    EXPECT_EQ(sink.events[1].gap->holder, "");
    EXPECT_EQ(progress.gaps.count, 2);
    EXPECT_EQ(progress.gaps.lent, 2);
    EXPECT_EQ(lentSoFar, (std::vector<std::int64_t>{1})) << "the progress at 60 us has seen the first";
}

// A clock whose sleeps wake on time except one, held up for `holdUp`.
class HeldUpClock : public record::Clock {
public:
    HeldUpClock(nanoseconds at, nanoseconds holdUp) : m_at(at), m_holdUp(holdUp) {}
    nanoseconds Now() override { return m_now += 10ns; }
    void SleepUntil(nanoseconds t) override
    {
        if (t <= m_now)
            return;
        m_now = t;
        if (t >= m_at && !m_held) {
            m_now += m_holdUp;
            m_held = true;
        }
    }

private:
    nanoseconds m_now{0};
    nanoseconds m_at, m_holdUp;
    bool m_held = false;
};

TEST_F(Recording, AtARateAHoldUpIsAGapAndThePeriodIsKeptAfterIt)
{
    HeldUpClock clock(1ms, 3ms);
    std::vector<nanoseconds> times;
    class Times : public CaptureSink {
    } unused;
    (void)unused;
    record::SamplerOptions options = For(10ms);
    options.period = 100us;
    options.gapFloor = 500us;
    // Every sample's time, through a bus that notes each read of the status register.
    class StampingBus : public io::Bus {
    public:
        StampingBus(io::Bus& inner, record::Clock& clock, std::vector<nanoseconds>& times)
            : m_inner(inner), m_clock(clock), m_times(times)
        {
        }
        std::uint8_t In(std::uint16_t port) override
        {
            if (port == kBase + lpt::kStatus)
                m_times.push_back(m_clock.Now());
            return m_inner.In(port);
        }
        void Out(std::uint16_t port, std::uint8_t value) override { m_inner.Out(port, value); }
        std::string WayTo(std::uint16_t) const override { return "stamping"; }

    private:
        io::Bus& m_inner;
        record::Clock& m_clock;
        std::vector<nanoseconds>& m_times;
    } stamping(m_port, clock, times);
    record::Sampler sampler(stamping, kBase, clock, sink, options);
    const record::Progress progress = sampler.Run(m_stop);
    EXPECT_EQ(progress.gaps.count, 1);
    ASSERT_GT(times.size(), 10u);
    int held = 0;
    for (std::size_t i = 2; i < times.size(); ++i) {
        const nanoseconds interval = times[i] - times[i - 1];
        EXPECT_GE(interval, 100us - 100ns) << "no burst after the hold-up, at sample " << i;
        held += interval > 1ms ? 1 : 0;
    }
    EXPECT_EQ(held, 1);
}

// A trigger starts the file, --pre keeps what came before it, --until ends it; the file's times
// count from its first sample, their distances true.
TEST_F(Recording, ATriggerKeepsWhatCameBeforeAndUntilEndsIt)
{
    io::lpt::LineFault fault{};
    record::SamplerOptions options = For(400us);
    options.trigger = io::lpt::ParseLineCondition("Busy=rise", fault);
    options.pre = 20us;
    options.until = io::lpt::ParseLineCondition("nAck=rise", fault);
    ASSERT_TRUE(options.trigger && options.until);
    const record::Progress progress = Record([](std::int64_t i) { return i * 1us; }, options);
    const std::vector<Edge> expected = {
        {20us, "Busy_pin11", true}, {21us, "Busy_pin11", false}, {70us, "nAck_pin10", false},
        {90us, "nAck_pin10", true},
    };
    EXPECT_EQ(Edges(sink.events), expected) << "nAck's pulse at 5 us is before the 20 us kept";
    EXPECT_TRUE(record::High(record::Wires()[9], sink.first)) << "nAck as it was at 30 us";
    EXPECT_EQ(progress.triggeredAt, 50us);
    EXPECT_TRUE(progress.untilMet);
    EXPECT_EQ(sink.end, 90us);
    EXPECT_EQ(progress.elapsed, 120us);
}

TEST_F(Recording, ATriggerNeverMetStillLeavesAFileOfTheLastPre)
{
    io::lpt::LineFault fault{};
    record::SamplerOptions options = For(400us);
    options.trigger = io::lpt::ParseLineCondition("PaperEnd=rise", fault);
    options.pre = 60us;
    const record::Progress progress = Record([](std::int64_t i) { return i * 1us; }, options);
    EXPECT_FALSE(progress.triggeredAt);
    EXPECT_EQ(Edges(sink.events), (std::vector<Edge>{{10us, "nAck_pin10", true}})) << "nAck's rise at 350 us";
    EXPECT_EQ(sink.end, 60us);
}

TEST_F(Recording, StopsWhenAskedAndWhenTheSinkFails)
{
    ScheduleClock clock([](std::int64_t i) { return i * 1us; });
    record::SamplerOptions options;
    options.progressEvery = 10us;
    record::Sampler sampler(m_port, kBase, clock, sink, options);
    std::vector<std::int64_t> reported;
    sampler.OnProgress([&](const record::Progress& progress) {
        reported.push_back(progress.samples);
        if (progress.elapsed >= 50us)
            m_stop = true;
    });
    const record::Progress progress = sampler.Run(m_stop);
    EXPECT_EQ(progress.elapsed, 50us);
    EXPECT_EQ(reported, (std::vector<std::int64_t>{11, 21, 31, 41, 51}));
    EXPECT_EQ(sink.end, 50us);

    CaptureSink failing;
    failing.failed = true;
    m_stop = false;
    record::Sampler stopped(m_port, kBase, clock, failing, options);
    EXPECT_EQ(stopped.Run(m_stop).samples, 1);
}

}  // namespace
