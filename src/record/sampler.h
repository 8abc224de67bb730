// Samples the registers of one port as fast as the way to it allows, or at a given rate, stamps
// each sample with the clock as soon as it is read and hands every change to a sink. It keeps the sample before and
// the statistics of the intervals, nothing else, however long it runs.
#pragma once

#include "io/bus.h"
#include "io/line_names.h"
#include "record/clock.h"
#include "record/gap_rule.h"
#include "record/interval_stats.h"
#include "record/sink.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace record {

struct SamplerOptions {
    std::optional<std::chrono::nanoseconds> duration;  // until stopped when none
    std::optional<std::chrono::nanoseconds> period;    // as fast as possible when none
    // The shortest interval that can be a gap (--gap); see GapRule.
    std::chrono::nanoseconds gapFloor = GapRule::kDefaultFloor;
    // Nothing reaches the sink until a sample meets the trigger (--trigger); then the samples
    // of the `pre` before it (--pre) go first. The sample that meets `until` (--until) is the
    // last. Times in the sink count from the first sample it is given.
    std::optional<io::lpt::LineCondition> trigger;
    std::chrono::nanoseconds pre{0};
    std::optional<io::lpt::LineCondition> until;
    // How often the port is offered to a driver waiting for it.
    std::chrono::nanoseconds yieldEvery = std::chrono::milliseconds(10);
    // How often the progress is reported, in recording time.
    std::chrono::nanoseconds progressEvery = std::chrono::milliseconds(250);
};

struct Progress {
    std::chrono::nanoseconds elapsed{0};  // the last sample's time
    std::int64_t samples = 0;
    std::int64_t changes = 0;   // samples that differed from the one before
    GapTally gaps;              // the gaps handed to the sink, as it marks them
    // When the trigger was met, in the sampler's time; none while it has not been.
    std::optional<std::chrono::nanoseconds> triggeredAt;
    bool triggerAsked = false;  // there was a trigger to wait for
    bool untilMet = false;
    std::chrono::nanoseconds gapLimit{0};     // the longest interval that is no gap, at the end
    std::string lentTo;         // who had the port the last time it was lent, as the bus names it ("lp0")
    std::chrono::nanoseconds longest{0};      // the longest interval between two samples
    std::chrono::nanoseconds longestFrom{0};  // where it began
    std::chrono::nanoseconds median{0};       // the median interval

    // Samples per second reached; 0 before the second sample.
    double Rate() const;
};

class Sampler {
public:
    // bus, clock and sink must outlive the sampler.
    Sampler(io::Bus& bus, std::uint16_t base, Clock& clock, Sink& sink, SamplerOptions options);

    // Called every progressEvery, between two samples.
    void OnProgress(std::function<void(const Progress&)> report) { m_report = std::move(report); }

    // The port could not be read from `from` to `to` (times of the clock the sampler was given)
    // because it was lent to holder ("lpd", say; empty when unknown). The interval that holds
    // it is a gap however short, marked as lent. Called by whatever lends the port, on the
    // sampler's thread, between two samples.
    void PortUnavailable(std::chrono::nanoseconds from, std::chrono::nanoseconds to, std::string holder);

    // Records until the duration is reached, stop is set (from a signal handler, say), or the
    // sink fails; then ends the sink. Returns what was recorded.
    Progress Run(const std::atomic<bool>& stop);

private:
    // The counts with the figures of the intervals brought up to date.
    Progress Summed(Progress progress) const;
    // Hands an event to the sink once triggered, else keeps it in the ring of the `pre` before.
    void Pass(const Event& event, Progress& progress);
    // Begins the sink with what the ring holds: the registers at its start, then its events.
    void Release(std::chrono::nanoseconds now, Progress& progress);
    // Hands an event to the sink in the sink's time, counting its gap.
    void Hand(Event event, Progress& progress);
    // Drops from the ring what is older than `pre` before now, or beyond its bound.
    void Trim(std::chrono::nanoseconds now);
    bool Meets(const io::lpt::LineCondition& condition, const Registers& before, const Registers& now) const;

    // Brings the rule's typical interval up to date: the period at a rate, else the median once
    // it can be trusted.
    void UpdateTypical();

    io::Bus& m_bus;
    std::uint16_t m_base;
    Clock& m_clock;
    Sink& m_sink;
    SamplerOptions m_options;
    std::function<void(const Progress&)> m_report;
    IntervalStats m_intervals;
    GapRule m_rule;
    std::int64_t m_typicalSetAt = 0;
    std::optional<std::string> m_lentTo;  // the port was lent since the sample before
    // Before the trigger: the events of the last `pre`, and the registers and time at its start.
    std::deque<Event> m_ring;
    Registers m_ringStartRegs;
    std::chrono::nanoseconds m_ringStart{0};
    bool m_released = false;
    std::chrono::nanoseconds m_offset{0};  // the sink's time 0 in the sampler's time
};

}  // namespace record
