// The index of each lane's edges against the plain walk over every change it stands in for: on a
// table of waveforms (few changes, many to a column, edges on and beside column boundaries,
// gaps, several lines moving at once, a ring that drops its oldest while the picture follows),
// every line's stretches, the data lane and the gap marks come out the same at every zoom.
#include "signals/change_ring.h"
#include "signals/rows.h"
#include "signals/traces.h"
#include "signals/waveform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace signalstest;
using live::GapMark;
using live::Stretch;
using live::Window;
using std::chrono::nanoseconds;

// What the stretches are by definition: every change in the window walked in time order, the
// edges of one value counted column by column.
template <class Value>
std::vector<Stretch> WalkStretches(const live::Picture& picture, Window window, int width, Value value)
{
    std::vector<Stretch> out;
    const nanoseconds t0 = std::max(window.from, picture.from);
    const nanoseconds t1 = std::min(window.End(), picture.now);
    if (!picture.begun || width <= 0 || t1 <= t0)
        return out;
    const int right = std::clamp(window.X(t1, width), 0, width);
    std::vector<int> edges(static_cast<std::size_t>(width) + 1, 0);
    std::vector<std::uint8_t> after(static_cast<std::size_t>(width) + 1, 0);
    std::uint8_t current = value(picture.At(t0));
    for (const record::Event& event : picture.events) {
        if (event.time <= t0 || event.time >= t1)
            continue;
        const std::uint8_t next = value(event.after);
        if (next == current)
            continue;
        const auto column = static_cast<std::size_t>(std::clamp(window.X(event.time, width), 0, std::max(right - 1, 0)));
        ++edges[column];
        after[column] = current = next;
    }
    // One stretch per run of columns at one level; a column of two edges or more is "many".
    Stretch open{std::clamp(window.X(t0, width), 0, width), 0, false, value(picture.At(t0))};
    const auto close = [&](int x) {
        open.x1 = x;
        if (open.x1 <= open.x0)
            return;
        if (open.many && !out.empty() && out.back().many && out.back().x1 == open.x0)
            out.back().x1 = open.x1;
        else
            out.push_back(open);
    };
    for (int x = 0; x < right; ++x) {
        const int n = edges[static_cast<std::size_t>(x)];
        if (n == 0)
            continue;
        const std::uint8_t v = after[static_cast<std::size_t>(x)];
        close(x);
        open = {x, 0, n > 1, v};
        if (n > 1) {
            close(x + 1);
            open = {x + 1, 0, false, v};
        }
    }
    close(right);
    return out;
}

std::vector<GapMark> WalkGaps(const live::Picture& picture, Window window, int width)
{
    std::vector<GapMark> out;
    if (width <= 0)
        return out;
    for (const record::Event& event : picture.events) {
        if (!event.gap || event.time <= window.from || event.gap->from >= window.End())
            continue;
        GapMark mark{std::clamp(window.X(event.gap->from, width), 0, width),
                     std::clamp(window.X(event.time, width) + 1, 0, width), event.gap->lent};
        if (!out.empty() && mark.x0 <= out.back().x1 && mark.lent == out.back().lent)
            out.back().x1 = std::max(out.back().x1, mark.x1);
        else
            out.push_back(mark);
    }
    return out;
}

// Everything a frame draws, compared lane by lane.
void ExpectSameAsTheWalk(const live::Picture& picture, Window window, int width, const std::string& where)
{
    for (const live::Row& row : live::Rows()) {
        const auto high = [&row](const record::Registers& regs) { return static_cast<std::uint8_t>(live::High(row, regs)); };
        EXPECT_EQ(live::LineStretches(picture, row, window, width), WalkStretches(picture, window, width, high))
            << where << ", " << row.label;
    }
    EXPECT_EQ(live::DataStretches(picture, window, width),
              WalkStretches(picture, window, width, [](const record::Registers& regs) { return regs.data; }))
        << where << ", data";
    EXPECT_EQ(live::GapMarks(picture, window, width), WalkGaps(picture, window, width)) << where << ", gaps";
}

// Changes of any lines at once, from a seeded generator: bursts a few nanoseconds apart and
// quiet stretches of milliseconds, now and then a gap or a lent port.
std::vector<record::Event> Mixed(int n, std::uint32_t seed)
{
    std::vector<record::Event> events;
    record::Registers now = AllLow();
    nanoseconds t{0};
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < n; ++i) {
        const nanoseconds before = t;
        t += next() % 8 == 0 ? nanoseconds(1 + next() % 3000000) : nanoseconds(1 + next() % 200);
        record::Registers after = now;
        switch (next() % 4) {
        case 0: after.data ^= static_cast<std::uint8_t>(1u << (next() % 8)); break;
        case 1: after.data = static_cast<std::uint8_t>(next()); break;
        case 2: after.status ^= static_cast<std::uint8_t>(0x08u << (next() % 5)); break;
        default: after.control ^= static_cast<std::uint8_t>(1u << (next() % 4)); break;
        }
        std::optional<record::Gap> gap;
        if (next() % 16 == 0)
            gap = record::Gap{before + (t - before) / 2, next() % 2 == 0, {}};
        events.push_back({t, now, after, gap});
        now = after;
    }
    return events;
}

struct IndexCase {
    const char* name;
    std::function<Waveform()> wave;  // or, when empty, Mixed(changes, seed)
    int changes;
    std::uint32_t seed;
    nanoseconds end;
};

// Edges on the boundaries of 100 columns over 100 ms, and a nanosecond either side of them.
Waveform OnBoundaries()
{
    Waveform wave;
    for (int c = 1; c < 100; c += 3) {
        const nanoseconds at = std::chrono::milliseconds(c);
        wave.Pulse("Busy", at - 1ns, 1ns).Set("Ack", c % 2 == 0, at + 1ns).Set("Select", c % 2 == 0, at + 1ms);
    }
    return wave;
}

// Two edges in one column that leave the line where it was, one edge alone, and a quiet line.
Waveform Cancelling()
{
    return Waveform().Pulse("Strobe", 10ms, 100us).Set("D5", true, 30ms).Pulse("D5", 60ms, 1us).Set("Init", true, 90500us);
}

// D3 every 7 us for 0.14 s, Error and two gaps, D3 again from 0.6 s: hundreds of edges to a
// column at full zoom-out, beside a line that moves once.
Waveform Crowded()
{
    Waveform wave;
    for (int i = 0; i < 20000; ++i)
        wave.Set("D3", i % 2 == 0, std::chrono::microseconds(i * 7 + 3));
    wave.Set("Error", true, 400ms).Gap(500ms, 500100us).Gap(500200us, 500300us, true);
    for (int i = 0; i < 20000; ++i)
        wave.Set("D3", i % 2 == 0, 600ms + std::chrono::microseconds(i * 7 + 3));
    return wave;
}

class EdgeIndexAgainstWalk : public testing::TestWithParam<IndexCase> {};

TEST_P(EdgeIndexAgainstWalk, DrawsWhatEveryChangeWalkedWouldDraw)
{
    const IndexCase& c = GetParam();
    live::ChangeRing ring({300000, std::chrono::minutes(10)});
    if (c.wave) {
        c.wave().Play(ring, c.end);
    } else {
        ring.Begin(AllLow());
        for (const record::Event& event : Mixed(c.changes, c.seed))
            ring.Record(event);
        ring.End(c.end);
    }
    live::Picture picture;
    ring.CopyTo(picture);
    ASSERT_TRUE(picture.begun);
    const nanoseconds end = picture.now;
    for (int width : {1, 7, 80, 100, 1600}) {
        // The whole, a half, a close look at the start and one past both ends.
        for (const Window window : {Window{0ns, end}, Window{end / 2, end / 2}, Window{0ns, end / 1000 + 1ns},
                                    Window{end / 3, end / 50 + 1ns}, Window{-end / 4, end * 3 / 2}}) {
            ExpectSameAsTheWalk(picture, window, width,
                                std::to_string(width) + " columns from " + std::to_string(window.from.count()) + " for " +
                                    std::to_string(window.span.count()) + " ns");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waveforms, EdgeIndexAgainstWalk,
    testing::Values(IndexCase{"few_changes", Cancelling, 0, 0, 100ms},
                    IndexCase{"on_column_boundaries", OnBoundaries, 0, 0, 100ms},
                    IndexCase{"many_to_a_column", Crowded, 0, 0, 1s},
                    IndexCase{"mixed_with_gaps", {}, 20000, 1, 2s},
                    IndexCase{"mixed_other_seed", {}, 3000, 77, 1s},
                    IndexCase{"nothing_yet", [] { return Waveform(); }, 0, 0, 5ms}),
    [](const auto& info) { return std::string(info.param.name); });

// A small ring drops its oldest while a picture follows it copy after copy: the index kept up
// along the way draws what a picture copied afresh draws, and what the walk draws.
TEST(EdgeIndex, FollowsTheRingAsItDropsItsOldest)
{
    live::ChangeRing ring({500, std::chrono::milliseconds(80)});
    ring.Begin(AllLow());
    const std::vector<record::Event> events = Mixed(6000, 5);
    live::Picture followed;
    for (std::size_t i = 0; i < events.size(); ++i) {
        ring.Record(events[i]);
        if (i % 97 != 0 && i + 1 != events.size())
            continue;
        ring.CopyTo(followed);
        live::Picture fresh;
        ring.CopyTo(fresh);
        const Window window{followed.from - 1ms, followed.now - followed.from + 2ms};
        for (int width : {13, 400}) {
            const std::string where = "after change " + std::to_string(i) + " at " + std::to_string(width);
            ExpectSameAsTheWalk(followed, window, width, where);
            for (const live::Row& row : live::Rows())
                ASSERT_EQ(live::LineStretches(followed, row, window, width), live::LineStretches(fresh, row, window, width))
                    << where << ", " << row.label;
        }
    }
    // The index holds no more than the ring: each lane's edges are among the changes kept.
    for (std::size_t lane = 0; lane < live::EdgeIndex::kLanes; ++lane) {
        const auto edges = followed.index.Edges(lane);
        EXPECT_LE(edges.size(), followed.events.size()) << lane;
        if (!edges.empty()) {
            EXPECT_GE(edges.front(), followed.firstSeq) << lane;
            EXPECT_LT(edges.back(), followed.EndSeq()) << lane;
        }
    }
}

// A new recording on the same ring starts the index again rather than adding to it.
TEST(EdgeIndex, StartsAgainWithANewRecording)
{
    live::ChangeRing ring({1000, std::chrono::minutes(1)});
    live::Picture picture;
    Waveform().Set("D0", true, 1ms).Set("D0", false, 2ms).Play(ring, 10ms);
    ring.CopyTo(picture);
    Waveform().Set("Busy", true, 5ms).Play(ring, 10ms);
    ring.CopyTo(picture);
    ExpectSameAsTheWalk(picture, {0ms, 10ms}, 10, "second recording");
    EXPECT_TRUE(picture.index.Edges(live::EdgeIndex::kDataLane).empty());
}

}  // namespace
