// The ring of changes: what it keeps within its bounds, and that a reader always gets a picture
// that holds together while the sampler's thread writes.
#include "signals/change_ring.h"
#include "signals/waveform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace signalstest;
using live::ChangeRing;
using live::Picture;

// D0 toggles every millisecond, n times, starting low.
Waveform Toggles(int n)
{
    Waveform wave;
    for (int i = 0; i < n; ++i)
        wave.Set("D0", i % 2 == 0, std::chrono::milliseconds(i + 1));
    return wave;
}

struct BoundCase {
    const char* name;
    live::RingLimits limits;
    int toggles;
    std::size_t kept;
};

class RingBounds : public testing::TestWithParam<BoundCase> {};

// Whatever was dropped, the picture's start plus its changes must give the true registers at
// every time it claims to know.
TEST_P(RingBounds, KeepsTheNewestAndTheStateBeforeThem)
{
    const BoundCase& c = GetParam();
    ChangeRing ring(c.limits);
    const Waveform wave = Toggles(c.toggles);
    wave.Play(ring, std::chrono::milliseconds(c.toggles + 1));
    Picture picture;
    ring.CopyTo(picture);
    ASSERT_EQ(picture.events.size(), c.kept);
    EXPECT_EQ(picture.firstSeq, static_cast<std::uint64_t>(c.toggles) - c.kept);
    EXPECT_EQ(picture.events.front().time, wave.Events()[picture.firstSeq].time);
    EXPECT_EQ(picture.events.back().time, wave.Events().back().time);
    // The state at the start is the one the last dropped change left.
    EXPECT_EQ(picture.start, picture.firstSeq == 0 ? AllLow() : wave.Events()[picture.firstSeq - 1].after);
    EXPECT_EQ(picture.At(picture.now), wave.Events().back().after);
}

INSTANTIATE_TEST_SUITE_P(Limits, RingBounds,
                         testing::Values(BoundCase{"under_both", {100, std::chrono::seconds(10)}, 50, 50},
                                         BoundCase{"by_count", {100, std::chrono::seconds(10)}, 1000, 100},
                                         BoundCase{"by_span", {100000, std::chrono::milliseconds(20)}, 1000, 21},
                                         BoundCase{"count_of_one", {1, std::chrono::seconds(10)}, 7, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hours of changes through a small ring: a reader's picture never grows past the bound.
TEST(Ring, StaysWithinItsBoundHoweverLongItRuns)
{
    ChangeRing ring({1000, std::chrono::minutes(1)});
    ring.Begin({});
    Picture picture;
    for (int i = 0; i < 200000; ++i) {
        record::Registers before, after;
        before.data = static_cast<std::uint8_t>(i);
        after.data = static_cast<std::uint8_t>(i + 1);
        ring.Record({std::chrono::microseconds(i), before, after, std::nullopt});
    }
    ring.CopyTo(picture);
    EXPECT_EQ(picture.events.size(), 1000u);
    EXPECT_LE(picture.events.capacity(), 1000u);
    EXPECT_EQ(picture.start.data, static_cast<std::uint8_t>(199000));
}

// A reader copies while the writer's thread records: every copy is in time order, each change
// starts where the one before ended, and nothing past the bound is kept.
TEST(Ring, ReadersGetWholePicturesWhileTheSamplerWrites)
{
    ChangeRing ring({500, std::chrono::minutes(1)});
    ring.Begin({});
    std::atomic<bool> done{false};
    std::thread writer([&] {
        record::Registers now;
        for (int i = 1; i <= 50000; ++i) {
            record::Registers next = now;
            next.data = static_cast<std::uint8_t>(i);
            ring.Record({std::chrono::microseconds(i), now, next, std::nullopt});
            now = next;
        }
        done = true;
    });
    int copies = 0;
    Picture picture;
    while (!done || copies == 0) {
        ring.CopyTo(picture);
        ++copies;
        ASSERT_LE(picture.events.size(), 500u);
        record::Registers state = picture.start;
        for (std::size_t i = 0; i < picture.events.size(); ++i) {
            ASSERT_EQ(picture.events[i].before, state) << "copy " << copies << ", change " << i;
            if (i > 0) {
                ASSERT_LT(picture.events[i - 1].time, picture.events[i].time);
            }
            state = picture.events[i].after;
        }
    }
    writer.join();
    ring.CopyTo(picture);
    EXPECT_EQ(picture.EndSeq(), 50000u);
}

}  // namespace
