/*
 * Holds what the view shows: a Picture copied from the ring, a window of width m_span that ends at
 * m_right while held or at the picture's now while live, two cursors, a selected row, and a
 * trigger that moves Off, Armed, Capturing, Frozen. Update, run each frame, copies from the ring
 * only when its version changes, looks for the trigger edge from m_scanFrom, and freezes the
 * window once Post() has passed after that edge. In Repeat mode a frozen view keeps copying into
 * m_incoming and swaps it in when a new edge appears.
 */
#include "signals/signal_view.h"

#include "signals/rows.h"
#include "signals/time_axis.h"

#include <algorithm>
#include <cmath>

namespace live {

using std::chrono::nanoseconds;

SignalView::SignalView(const ChangeRing& ring, ViewOptions options)
    : m_ring(ring), m_options(std::move(options)), m_span(ZoomStep(m_options.span, 0))
{
}

Window SignalView::ShownWindow() const
{
    // Live, the window's right edge follows the newest known time.
    const nanoseconds right = m_held ? m_right : m_picture.now;
    return {right - m_span, m_span};
}

nanoseconds SignalView::Origin() const
{
    // Times are relative to the trigger only while frozen on it.
    return m_trigger == TriggerState::Frozen && m_triggerAt ? *m_triggerAt : nanoseconds{0};
}

bool SignalView::Update()
{
    const std::uint64_t version = m_ring.Version();
    if (m_held && m_trigger != TriggerState::Frozen)
        return false;  // paused: nothing moves
    // Held and frozen: only a repeating trigger does more work here.
    if (m_held) {
        // A repeating trigger looks on while its last picture is held.
        if (m_setting.mode != TriggerMode::Repeat || version == m_version)
            return false;
        m_version = version;
        m_ring.CopyTo(m_incoming);
        // Scanning resumes from the first change after the frozen window's right edge, so the edge
        // already shown cannot trigger again.
        m_scanFrom = std::max(m_scanFrom, m_incoming.FirstAfter(m_right) + m_incoming.firstSeq);
        const std::optional<nanoseconds> next = FindEdge(m_incoming, m_setting, m_scanFrom);
        if (!next)
            return false;
        // The swap keeps the old picture's storage for the next copy into m_incoming.
        std::swap(m_picture, m_incoming);
        m_triggerAt = next;
        m_trigger = TriggerState::Capturing;
        m_held = false;
    } else if (version != m_version) {
        m_version = version;
        m_ring.CopyTo(m_picture);
    } else {
        // The ring is unchanged, but its clock may have moved, so the live window still scrolls. A
        // capturing trigger goes on to the freeze check regardless.
        const nanoseconds now = m_ring.Now();
        if (now == m_picture.now && m_trigger != TriggerState::Capturing)
            return false;
        m_picture.now = now;
    }
    if (m_trigger == TriggerState::Armed) {
        if (const std::optional<nanoseconds> at = FindEdge(m_picture, m_setting, m_scanFrom)) {
            m_triggerAt = at;
            m_trigger = TriggerState::Capturing;
        }
    }
    // m_triggerAt is always set when the state is Capturing, because both places that set
    // Capturing set it first.
    if (m_trigger == TriggerState::Capturing && m_picture.now >= *m_triggerAt + Post()) {
        m_trigger = TriggerState::Frozen;
        m_held = true;
        // The frozen window ends Post() after the trigger.
        m_right = *m_triggerAt + Post();
    }
    return true;
}

void SignalView::Arm()
{
    m_trigger = m_setting.mode == TriggerMode::Off ? TriggerState::Off : TriggerState::Armed;
    m_triggerAt.reset();
    // Only what comes after arming triggers, not what the ring already holds.
    m_scanFrom = m_ring.EndSeq();
    m_held = false;
}

void SignalView::TogglePause()
{
    if (m_held) {
        GoLive();
        return;
    }
    // Pausing holds the window where it currently ends.
    m_right = m_picture.now;
    m_held = true;
}

void SignalView::GoLive()
{
    // Going live re-arms any trigger, so only changes after this moment trigger.
    if (m_setting.mode != TriggerMode::Off)
        Arm();
    m_held = false;
}

void SignalView::Zoom(int steps, double anchor)
{
    const nanoseconds span = ZoomStep(m_span, -steps);
    if (m_held) {
        const Window shown = ShownWindow();
        // The anchor is a fraction of the width, 0 at the left and 1 at the right, passed to
        // TimeAt as x over a width of 1.
        const nanoseconds at = shown.TimeAt(anchor, 1);
        // The right edge is placed so the same time stays under the anchor. For example, anchor
        // 0.5 with a new span of 100 ms puts the right edge 50 ms after it.
        m_right = at + nanoseconds(static_cast<std::int64_t>(std::llround((1.0 - anchor) * static_cast<double>(span.count()))));
    }
    m_span = span;
}

void SignalView::Pan(double fraction)
{
    // Panning a live view first holds it at the newest time.
    if (!m_held) {
        m_right = m_picture.now;
        m_held = true;
    }
    // For example, a fraction of 0.25 over a 200 ms span moves the window by 50 ms.
    m_right += nanoseconds(static_cast<std::int64_t>(std::llround(fraction * static_cast<double>(m_span.count()))));
}

void SignalView::ShowOldest()
{
    m_held = true;
    // The window starts at the oldest time the picture holds.
    m_right = m_picture.from + m_span;
}

void SignalView::SelectRow(int delta)
{
    const int count = static_cast<int>(Rows().size());
    // The selection stops at the first and last rows rather than wrapping around.
    m_row = static_cast<std::size_t>(std::clamp(static_cast<int>(m_row) + delta, 0, count - 1));
}

void SignalView::SelectCursor(int which)
{
    // which & 1 maps any value to cursor 0 or 1.
    m_active = which & 1;
    const Window shown = ShownWindow();
    std::optional<nanoseconds>& cursor = m_cursors[m_active];
    // A cursor already inside the window [from, End) stays where it is; otherwise it moves to the
    // window's middle.
    if (!cursor || *cursor < shown.from || *cursor >= shown.End())
        cursor = shown.from + shown.span / 2;
}

void SignalView::PlaceCursor(int which, int x, int width)
{
    m_active = which & 1;
    m_cursors[m_active] = ShownWindow().TimeAt(x, width);
}

void SignalView::MoveCursor(double fraction)
{
    // Placing the cursor first makes sure there is one to move.
    if (!m_cursors[m_active])
        SelectCursor(m_active);
    *m_cursors[m_active] += nanoseconds(static_cast<std::int64_t>(std::llround(fraction * static_cast<double>(m_span.count()))));
}

void SignalView::CursorToEdge(bool forward)
{
    if (!m_cursors[m_active])
        SelectCursor(m_active);
    const nanoseconds at = *m_cursors[m_active];
    const Row& row = Rows()[m_row];
    const auto changes = [&row](const record::Event& e) { return High(row, e.before) != High(row, e.after); };
    const std::vector<record::Event>& events = m_picture.events;
    if (forward) {
        // Searching forward starts at the first change after the cursor, so a change exactly at
        // the cursor is skipped.
        for (std::size_t i = m_picture.FirstAfter(at); i < events.size(); ++i)
            if (changes(events[i])) {
                m_cursors[m_active] = events[i].time;
                return;
            }
    } else {
        // Searching backward counts down from the last change at or before the cursor, and time <
        // at skips one exactly at it. If no edge is found, the cursor stays put.
        for (std::size_t i = m_picture.FirstAfter(at); i-- > 0;)
            if (events[i].time < at && changes(events[i])) {
                m_cursors[m_active] = events[i].time;
                return;
            }
    }
}

void SignalView::CycleTrigger()
{
    // The mode cycles Off, Single, Repeat, then back to Off.
    m_setting.mode = m_setting.mode == TriggerMode::Off      ? TriggerMode::Single
                     : m_setting.mode == TriggerMode::Single ? TriggerMode::Repeat
                                                             : TriggerMode::Off;
    // The trigger follows the row that is selected at this moment; later row changes leave it as
    // it is.
    m_setting.row = m_row;
    Arm();
}

void SignalView::ToggleEdge()
{
    m_setting.edge = m_setting.edge == io::lpt::LineEvent::Rise ? io::lpt::LineEvent::Fall : io::lpt::LineEvent::Rise;
    // Changing the edge re-arms an active trigger, so the search starts again from the newest
    // change.
    if (m_setting.mode != TriggerMode::Off)
        Arm();
}

}  // namespace live
