// What the view draws of a known waveform at a given width: where each edge falls, how edges
// crowded into one column become one "many edges" stretch, the data lane, the gaps and the time
// axis.
#include "signals/change_ring.h"
#include "signals/rows.h"
#include "signals/time_axis.h"
#include "signals/traces.h"
#include "signals/waveform.h"

#include <gtest/gtest.h>

namespace {

using namespace signalstest;
using live::Stretch;
using live::Window;

live::Picture PictureOf(const Waveform& wave, std::chrono::nanoseconds end)
{
    live::ChangeRing ring({1000, std::chrono::minutes(1)});
    wave.Play(ring, end);
    live::Picture picture;
    ring.CopyTo(picture);
    return picture;
}

const live::Row& RowOf(std::string_view name)
{
    for (const live::Row& row : live::Rows())
        if (row.line->name == name)
            return row;
    throw std::invalid_argument("no row");
}

TEST(Rows, AreTheSeventeenLinesGroupedByRegisterInPinOrder)
{
    std::string order;
    for (const live::Row& row : live::Rows())
        order += std::string(row.group) + ":" + row.label + " ";
    EXPECT_EQ(order, "Data:D0 (2) Data:D1 (3) Data:D2 (4) Data:D3 (5) Data:D4 (6) Data:D5 (7) Data:D6 (8) "
                     "Data:D7 (9) Status:Ack (10) Status:Busy (11) Status:PEnd (12) Status:Select (13) "
                     "Status:Error (15) Control:Strobe (1) Control:Auto (14) Control:Init (16) "
                     "Control:Input (17) ");
}

// The strobe of a byte: the pin (inverted against its bit) low for 2 ms from 10 ms; Busy answers;
// a switch on Select bounces three times inside one column at 100 px over 100 ms.
Waveform Strobe()
{
    Waveform wave;
    wave.Set("Strobe", true, 1ms)
        .Set("Strobe", false, 10ms)
        .Set("Busy", true, 10500us)
        .Set("Strobe", true, 12ms)
        .Set("Busy", false, 40ms)
        .Set("Select", true, 50100us)
        .Set("Select", false, 50300us)
        .Set("Select", true, 50600us)
        .Set("Select", false, 51500us)
        .Set("Select", true, 70ms);
    return wave;
}

struct StretchCase {
    const char* name;
    const char* line;
    Window window;
    int width;
    std::vector<Stretch> expected;
};

class LineStretches : public testing::TestWithParam<StretchCase> {};

TEST_P(LineStretches, PutEdgesAtTheirColumns)
{
    const StretchCase& c = GetParam();
    const live::Picture picture = PictureOf(Strobe(), 100ms);
    EXPECT_EQ(live::LineStretches(picture, RowOf(c.line), c.window, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Strobe, LineStretches,
    testing::Values(
        // 1 ms a column: the edges at 1, 10 and 12 ms.
        StretchCase{"strobe_1ms_per_column", "Strobe", {0ms, 100ms}, 100,
                    {{0, 1, false, 0}, {1, 10, false, 1}, {10, 12, false, 0}, {12, 100, false, 1}}},
        // Zoomed in 4x on 8..16 ms at 400 columns: 20 us a column.
        StretchCase{"strobe_zoomed", "Strobe", {8ms, 8ms}, 400, {{0, 100, false, 1}, {100, 200, false, 0}, {200, 400, false, 1}}},
        StretchCase{"busy_answers", "Busy", {0ms, 100ms}, 100, {{0, 10, false, 0}, {10, 40, false, 1}, {40, 100, false, 0}}},
        // The bounce: three edges in column 50 become one stretch of many; the fourth edge at
        // 51.5 ms is alone in column 51.
        StretchCase{"bounce_many", "Select", {0ms, 100ms}, 100,
                    {{0, 50, false, 0}, {50, 51, true, 1}, {51, 70, false, 0}, {70, 100, false, 1}}},
        // At 10 columns every edge of the bounce shares column 5 with the next: one run of many.
        StretchCase{"bounce_coarse", "Select", {0ms, 100ms}, 10, {{0, 5, false, 0}, {5, 6, true, 0}, {6, 7, false, 0}, {7, 10, false, 1}}},
        // Before the first sample and after the last time known nothing is drawn.
        StretchCase{"partly_unknown", "Strobe", {-50ms, 200ms}, 200, {{50, 51, false, 0}, {51, 60, false, 1}, {60, 62, false, 0}, {62, 150, false, 1}}},
        StretchCase{"no_width", "Strobe", {0ms, 100ms}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// However many changes fall in the window, there are no more stretches than columns.
TEST(LineStretches, AreBoundedByTheWidthNotTheChanges)
{
    Waveform wave;
    for (int i = 0; i < 100000; ++i)
        wave.Set("D3", i % 2 == 0, std::chrono::microseconds(i * 7 + 3));
    live::ChangeRing ring({200000, std::chrono::minutes(1)});
    wave.Play(ring, 1s);
    live::Picture picture;
    ring.CopyTo(picture);
    for (int width : {1, 80, 1920}) {
        const auto stretches = live::LineStretches(picture, RowOf("D3"), {0ms, 1s}, width);
        EXPECT_LE(stretches.size(), static_cast<std::size_t>(2 * width + 1)) << width;
        // Together they cover every column known, without overlap.
        int x = 0;
        for (const Stretch& s : stretches) {
            EXPECT_EQ(s.x0, x) << width;
            x = s.x1;
        }
        EXPECT_EQ(x, width);
    }
}

TEST(DataLane, ShowsEachByteAndCrowdedChangesAsMany)
{
    Waveform wave;
    wave.Set("D0", true, 10ms).Set("D1", true, 30ms).Set("D0", false, 30200us).Set("D7", true, 60ms);
    const live::Picture picture = PictureOf(wave, 100ms);
    const std::vector<Stretch> expected{
        {0, 10, false, 0x00}, {10, 30, false, 0x01}, {30, 31, true, 0x02}, {31, 60, false, 0x02}, {60, 100, false, 0x82}};
    EXPECT_EQ(live::DataStretches(picture, {0ms, 100ms}, 100), expected);
}

TEST(GapMarks, CoverTheUnseenTimeAndMergeWhenTheyTouch)
{
    Waveform wave;
    wave.Set("D0", true, 5ms).Gap(20ms, 30ms).Gap(30500us, 32ms).Gap(60ms, 61ms, true);
    const live::Picture picture = PictureOf(wave, 100ms);
    const std::vector<live::GapMark> expected{{20, 33, false}, {60, 62, true}};
    EXPECT_EQ(live::GapMarks(picture, {0ms, 100ms}, 100), expected);
}

struct TickCase {
    const char* name;
    Window window;
    int width;
    int minSpacing;
    std::chrono::nanoseconds origin;
    std::vector<std::pair<int, std::string>> firstTicks;
};

class Ticks : public testing::TestWithParam<TickCase> {};

TEST_P(Ticks, FallOnRoundTimesWithTheirUnit)
{
    const TickCase& c = GetParam();
    const std::vector<live::Tick> ticks = live::Ticks(c.window, c.width, c.minSpacing, c.origin);
    ASSERT_GE(ticks.size(), c.firstTicks.size());
    for (std::size_t i = 0; i < c.firstTicks.size(); ++i) {
        EXPECT_EQ(ticks[i].x, c.firstTicks[i].first) << i;
        EXPECT_EQ(ticks[i].label, c.firstTicks[i].second) << i;
    }
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i].x - ticks[i - 1].x, c.minSpacing);
}

INSTANTIATE_TEST_SUITE_P(
    Axis, Ticks,
    testing::Values(
        // 200 ms over 800 px, ticks 80 px apart at least: every 20 ms (80 px).
        TickCase{"ms", {0ms, 200ms}, 800, 80, 0ms, {{0, "0 ms"}, {80, "20 ms"}, {160, "40 ms"}}},
        // 80 columns, 12 apart: 200 ms / 80 * 12 = 30 ms, so 50 ms steps.
        TickCase{"terminal", {0ms, 200ms}, 80, 12, 0ms, {{0, "0 ms"}, {20, "50 ms"}}},
        // Half-millisecond steps read in ms with a decimal.
        TickCase{"fraction", {1ms, 5ms}, 1000, 100, 0ms, {{0, "1.0 ms"}, {100, "1.5 ms"}}},
        // Around a trigger at 105 ms, before it counts negative.
        TickCase{"trigger", {100ms, 10ms}, 1000, 150, 105ms, {{100, "-4 ms"}, {300, "-2 ms"}}},
        TickCase{"seconds", {0s, 50s}, 500, 80, 0s, {{0, "0 s"}, {100, "10 s"}}},
        TickCase{"microseconds", {0ms, 100us}, 1000, 100, 0ms, {{0, "0 us"}, {100, "10 us"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Zoom, StepsThroughOneTwoFiveWithinItsEnds)
{
    EXPECT_EQ(live::ZoomStep(200ms, 1), 500ms);
    EXPECT_EQ(live::ZoomStep(200ms, -1), 100ms);
    EXPECT_EQ(live::ZoomStep(150ms, 0), 200ms);  // an odd span rounds to the ladder
    EXPECT_EQ(live::ZoomStep(10us, -5), 10us);
    EXPECT_EQ(live::ZoomStep(50s, 3), 50s);
}

}  // namespace
