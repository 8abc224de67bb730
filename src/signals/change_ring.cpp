/*
 * Keeps a fixed-size circle of register changes that the sampler fills through the Sink calls
 * (Begin, then Record many times, then End) and that the view reads through CopyTo, Now and
 * EndSeq. All state is under one mutex, and m_version rises after every change so that a reader
 * can skip copies. Each change has a sequence number. m_firstSeq counts the changes dropped so
 * far, and dropping the oldest change folds its after-registers into m_start, so m_start plus the
 * changes held still describe the span they cover. CopyTo uses the numbers to copy only what a
 * picture lacks.
 */
#include "signals/change_ring.h"

#include <algorithm>

namespace live {

ChangeRing::ChangeRing(RingLimits limits, record::Clock* clock) : m_limits(limits), m_clock(clock)
{
    // A capacity of 0 is raised to 1, so the modulo by m_events.size() never divides by zero.
    m_limits.changes = std::max<std::size_t>(m_limits.changes, 1);
    m_events.resize(m_limits.changes);
}

void ChangeRing::Begin(const record::Registers& first)
{
    // The clock is read before the lock is taken, as in Now.
    const std::chrono::nanoseconds began = m_clock ? m_clock->Now() : std::chrono::nanoseconds{0};
    std::lock_guard lock(m_mutex);
    m_beganAt = began;
    // A new recording number makes CopyTo rebuild any picture from the previous recording instead
    // of extending it.
    ++m_recording;
    m_begun = true;
    m_ended = false;
    m_start = first;
    m_from = m_last = std::chrono::nanoseconds{0};
    m_head = m_count = 0;
    m_firstSeq = 0;
    m_version.fetch_add(1, std::memory_order_release);
}

void ChangeRing::DropOldest()
{
    // Called only when m_count is above 0.
    const record::Event& oldest = m_events[m_head];
    // The dropped change's after-registers become the new starting state, and its time becomes the
    // new `from`.
    m_start = oldest.after;
    m_from = oldest.time;
    m_head = (m_head + 1) % m_events.size();
    --m_count;
    ++m_firstSeq;
}

void ChangeRing::Record(const record::Event& event)
{
    std::lock_guard lock(m_mutex);
    if (m_count == m_events.size())
        DropOldest();
    // For example, with 4 slots, head 2 and count 3, the new change goes into slot 1.
    m_events[(m_head + m_count) % m_events.size()] = event;
    ++m_count;
    // max keeps m_last from moving back if a change arrives with an earlier time.
    m_last = std::max(m_last, event.time);
    // Trimming by age always keeps the newest change. For example, with a span of 60 s, m_last at
    // 100 s and the oldest change at 30 s, the oldest is dropped.
    while (m_count > 1 && m_last - m_events[m_head].time > m_limits.span)
        DropOldest();
    m_version.fetch_add(1, std::memory_order_release);
}

void ChangeRing::End(std::chrono::nanoseconds last)
{
    std::lock_guard lock(m_mutex);
    m_last = std::max(m_last, last);
    m_ended = true;
    m_version.fetch_add(1, std::memory_order_release);
}

std::chrono::nanoseconds ChangeRing::Now() const
{
    // The clock is read outside the lock: the sampler must never wait on a reader's clock.
    const std::chrono::nanoseconds clockNow = m_clock ? m_clock->Now() : std::chrono::nanoseconds{0};
    std::lock_guard lock(m_mutex);
    if (m_clock && m_begun && !m_ended)
        return std::max(m_last, clockNow - m_beganAt);
    return m_last;
}

std::uint64_t ChangeRing::EndSeq() const
{
    std::lock_guard lock(m_mutex);
    return m_firstSeq + m_count;
}

void ChangeRing::CopyTo(Picture& picture) const
{
    const std::chrono::nanoseconds now = Now();
    std::size_t dropped = 0;
    bool fresh = false;
    std::uint64_t indexed = 0;  // the first change the index lacks
    {
        std::lock_guard lock(m_mutex);
        // The picture can be extended when it shows the same recording and the ring's first number
        // lies within firstSeq..EndSeq of the picture, so none of the picture's numbering is lost.
        const bool continues = picture.begun && picture.recording == m_recording && picture.EndSeq() >= m_firstSeq &&
                               picture.firstSeq <= m_firstSeq;
        if (!continues) {
            fresh = true;
            picture.events.clear();
            picture.events.reserve(m_events.size());
            picture.firstSeq = m_firstSeq;
        } else {
            // For example, a picture holding 100..149 and a ring holding 120..159 give dropped =
            // 20. Changes 150..159 are copied in, and the first 20 are erased below, leaving
            // 120..159.
            dropped = static_cast<std::size_t>(m_firstSeq - picture.firstSeq);
        }
        picture.begun = m_begun;
        picture.recording = m_recording;
        picture.start = m_start;
        picture.from = m_from;
        picture.now = std::max(now, m_last);
        // This is the first number the picture lacks. For a fresh picture it equals m_firstSeq, so
        // everything held is copied.
        indexed = std::max(picture.EndSeq(), m_firstSeq);
        for (std::uint64_t seq = indexed; seq < m_firstSeq + m_count; ++seq)
            picture.events.push_back(m_events[(m_head + (seq - m_firstSeq)) % m_events.size()]);
    }
    // What the ring has dropped since goes from the front, and the index takes what is new,
    // both outside the lock.
    picture.events.erase(picture.events.begin(), picture.events.begin() + static_cast<std::ptrdiff_t>(dropped));
    picture.firstSeq += dropped;
    if (fresh)
        picture.index.Clear(picture.start);
    else
        picture.index.DropBefore(picture.firstSeq);
    // Only the newly copied changes are indexed. EndSeq is unchanged by the erase, because
    // firstSeq grew by the same count.
    for (std::uint64_t seq = indexed; seq < picture.EndSeq(); ++seq)
        picture.index.Append(picture.Numbered(seq), seq);
}

}  // namespace live
