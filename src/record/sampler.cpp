#include "record/sampler.h"

#include <algorithm>

namespace record {
namespace {

using std::chrono::nanoseconds;

// The median is first trusted after this many intervals, and brought up to date this often.
constexpr std::int64_t kIntervalsBeforeTypical = 64;
constexpr std::int64_t kIntervalsPerTypical = 1024;
// A sleep towards the next sample is cut into pieces this long, so that a stop is seen soon.
constexpr nanoseconds kLongestSleep = std::chrono::milliseconds(50);
// The most events the ring before a trigger keeps, whatever --pre says: a line toggling fast
// would otherwise fill memory. Older ones go, and the file then begins later.
constexpr std::size_t kRingEvents = 1 << 16;

}  // namespace

double Progress::Rate() const
{
    if (samples < 2 || elapsed.count() <= 0)
        return 0.0;
    return static_cast<double>(samples - 1) * 1e9 / static_cast<double>(elapsed.count());
}

Sampler::Sampler(io::Bus& bus, std::uint16_t base, Clock& clock, Sink& sink, SamplerOptions options)
    : m_bus(bus), m_base(base), m_clock(clock), m_sink(sink), m_options(options), m_rule(options.gapFloor)
{
    if (m_options.period)
        m_rule.SetTypical(*m_options.period);
}

void Sampler::PortUnavailable(nanoseconds from, nanoseconds to, std::string holder)
{
    (void)from;
    (void)to;
    // The port went unseen from the sample before to the one after, which is what the gap spans.
    m_lentTo = std::move(holder);
}

void Sampler::UpdateTypical()
{
    if (m_options.period)
        return;
    const std::int64_t count = m_intervals.Count();
    if (count >= kIntervalsBeforeTypical && (m_typicalSetAt == 0 || count - m_typicalSetAt >= kIntervalsPerTypical)) {
        m_rule.SetTypical(m_intervals.Median());
        m_typicalSetAt = count;
    }
}

bool Sampler::Meets(const io::lpt::LineCondition& condition, const Registers& before, const Registers& now) const
{
    return io::lpt::Met(condition, before.At(condition.line->reg), now.At(condition.line->reg));
}

void Sampler::Trim(nanoseconds now)
{
    while (!m_ring.empty() && (m_ring.front().time < now - m_options.pre || m_ring.size() > kRingEvents)) {
        m_ringStartRegs = m_ring.front().after;
        m_ringStart = m_ring.front().time;
        m_ring.pop_front();
    }
    m_ringStart = std::max(m_ringStart, now - m_options.pre);
}

void Sampler::Hand(Event event, Progress& progress)
{
    // A gap that began before the file's start is marked, and counted, from its start.
    event.time -= m_offset;
    if (event.gap) {
        event.gap->from = std::max(event.gap->from - m_offset, nanoseconds{0});
        progress.gaps.Add(event.gap->from, event.time, event.gap->lent);
        if (event.gap->lent && !event.gap->holder.empty())
            progress.lentTo = event.gap->holder;
    }
    m_sink.Record(event);
}

void Sampler::Release(nanoseconds now, Progress& progress)
{
    Trim(now);
    m_released = true;
    m_offset = m_ringStart;
    m_sink.Begin(m_ringStartRegs);
    for (const Event& event : m_ring)
        Hand(event, progress);
    m_ring.clear();
}

void Sampler::Pass(const Event& event, Progress& progress)
{
    if (m_released)
        Hand(event, progress);
    else
        m_ring.push_back(event);
}

Progress Sampler::Summed(Progress progress) const
{
    progress.longest = m_intervals.Longest();
    progress.longestFrom = m_intervals.LongestFrom();
    progress.median = m_intervals.Median();
    progress.gapLimit = m_rule.Limit();
    return progress;
}

Progress Sampler::Run(const std::atomic<bool>& stop)
{
    // Each sample is stamped once its registers are read: were the thread held up before the
    // reads, the values would otherwise be put at the start of that gap, where nobody saw them.
    Progress progress;
    Registers last = ReadRegisters(m_bus, m_base);
    const nanoseconds origin = m_clock.Now();
    m_ringStartRegs = last;
    progress.samples = 1;
    progress.triggerAsked = m_options.trigger.has_value();
    if (!m_options.trigger || Meets(*m_options.trigger, last, last)) {
        progress.triggeredAt = nanoseconds{0};
        Release(nanoseconds{0}, progress);
    }

    nanoseconds previous{0};
    nanoseconds nextSample = m_options.period.value_or(nanoseconds{0});
    nanoseconds nextYield = m_options.yieldEvery;
    nanoseconds nextReport = m_options.progressEvery;
    const auto stopped = [&] { return stop.load(std::memory_order_relaxed) || m_sink.Failed(); };
    while (!stopped() && !(m_options.duration && previous >= *m_options.duration)) {
        if (m_options.period) {
            const nanoseconds due = origin + std::min(nextSample, m_options.duration.value_or(nextSample));
            while (!stopped() && m_clock.Now() < due)
                m_clock.SleepUntil(std::min(due, m_clock.Now() + kLongestSleep));
            if (stopped())
                break;
        }
        const Registers regs = ReadRegisters(m_bus, m_base);
        const nanoseconds now = m_clock.Now() - origin;
        const nanoseconds interval = now - previous;
        m_intervals.Add(interval, now);
        ++progress.samples;

        Event event{now, last, regs, std::nullopt};
        if (m_lentTo)
            event.gap = Gap{previous, true, std::move(*m_lentTo)};
        else if (m_rule.IsGap(interval))
            event.gap = Gap{previous, false, {}};
        m_lentTo.reset();
        UpdateTypical();
        const bool triggers = !m_released && Meets(*m_options.trigger, last, regs);
        if (regs != last)
            ++progress.changes;
        if (!m_released)
            Trim(now);
        if (regs != last || event.gap)
            Pass(event, progress);
        if (triggers) {
            progress.triggeredAt = now;
            Release(now, progress);
        }
        const bool ends = m_released && m_options.until && Meets(*m_options.until, last, regs);
        last = regs;
        previous = progress.elapsed = now;
        if (ends) {
            progress.untilMet = true;
            break;
        }

        if (m_options.period) {
            nextSample += *m_options.period;
            // Behind after a hold-up: go on a period from now rather than catch up in a burst.
            if (nextSample <= now)
                nextSample = now + *m_options.period;
        }
        if (now >= nextYield) {
            if (m_bus.Yield(m_base) && !m_lentTo)
                m_lentTo = m_bus.LentTo(m_base);
            nextYield = now + m_options.yieldEvery;
        }
        if (now >= nextReport) {
            if (m_report)
                m_report(Summed(progress));
            nextReport = now + m_options.progressEvery;
        }
    }
    // Never triggered: the file still opens, with the last `pre` of the recording.
    if (!m_released)
        Release(previous, progress);
    m_sink.End(previous - m_offset);
    return Summed(progress);
}

}  // namespace record
