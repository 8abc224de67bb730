// The view as a user drives it with keys: pause holds the picture, the trigger freezes on the
// right edge, the cursors read times and levels, a screen reader hears them, and saving writes
// the recorder's files.
#include "signals/readout.h"
#include "signals/rows.h"
#include "signals/signal_view.h"
#include "signals/view_input.h"
#include "signals/waveform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace signalstest;
using live::Key;
using live::Press;
using live::TriggerState;

class ManualClock : public record::Clock {
public:
    std::chrono::nanoseconds Now() override { return now; }
    void SleepUntil(std::chrono::nanoseconds t) override { now = std::max(now, t); }
    std::chrono::nanoseconds now{0};
};

// The strobe of a byte with the printer's answer, then Busy pulses every 50 ms.
Waveform Printer()
{
    Waveform wave;
    wave.Set("Strobe", true, 1ms).Set("D0", true, 5ms).Set("Strobe", false, 10ms).Set("Busy", true, 10500us);
    wave.Set("Strobe", true, 12ms).Set("Busy", false, 14ms).Pulse("Ack", 14ms + 100us, 10us);
    for (int i = 1; i <= 8; ++i)
        wave.Pulse("Busy", std::chrono::milliseconds(30 + 50 * i), 2ms);
    return wave;
}

// A session: the ring fed from a known waveform as time goes on, and the view over it.
class ViewSession : public testing::Test {
protected:
    ViewSession() : ring({10000, std::chrono::minutes(1)}, &clock), view(ring, Options()) { ring.Begin(AllLow()); }

    static live::ViewOptions Options()
    {
        live::ViewOptions options;
        options.span = 100ms;
        return options;
    }
    // Plays the waveform up to t in 1 ms steps, updating the view after each as a front-end's
    // frames would.
    void RunTo(std::chrono::nanoseconds t)
    {
        while (clock.now < t) {
            clock.now = std::min(t, clock.now + 1ms);
            while (m_next < wave.Events().size() && wave.Events()[m_next].time <= clock.now)
                ring.Record(wave.Events()[m_next++]);
            view.Update();
        }
    }
    void SelectRow(std::string_view name)
    {
        while (view.SelectedRow() > 0)
            Press(view, Key::Up);
        while (live::Rows()[view.SelectedRow()].line->name != name)
            Press(view, Key::Down);
    }

    Waveform wave = Printer();
    ManualClock clock;
    live::ChangeRing ring;
    live::SignalView view;

private:
    std::size_t m_next = 0;
};

TEST_F(ViewSession, LiveFollowsTheNewestAndPauseHoldsThePicture)
{
    RunTo(50ms);
    EXPECT_EQ(view.ShownWindow().from, -50ms);
    Press(view, Key::Char, ' ');
    EXPECT_TRUE(view.Paused());
    const auto heldEvents = view.Shown().events.size();
    const auto heldStrobe = live::LineStretches(view.Shown(), live::Rows()[9], view.ShownWindow(), 100);

    RunTo(150ms);  // Busy pulses at 80 and 130 ms meanwhile
    EXPECT_FALSE(view.Update());
    EXPECT_EQ(view.Shown().events.size(), heldEvents);
    EXPECT_EQ(view.ShownWindow().from, -50ms);
    EXPECT_EQ(live::LineStretches(view.Shown(), live::Rows()[9], view.ShownWindow(), 100), heldStrobe);

    Press(view, Key::Char, ' ');
    EXPECT_TRUE(view.Update());
    EXPECT_FALSE(view.Paused());
    EXPECT_EQ(view.ShownWindow().from, 50ms);
    EXPECT_GT(view.Shown().events.size(), heldEvents);
}

TEST_F(ViewSession, ZoomAndPanMoveTheWindowAndPanningHoldsIt)
{
    RunTo(100ms);
    Press(view, Key::Char, '+');
    EXPECT_EQ(view.Span(), 50ms);
    EXPECT_EQ(view.ShownWindow().End(), 100ms);  // live keeps to the newest
    Press(view, Key::Left);
    EXPECT_TRUE(view.Held());
    EXPECT_EQ(view.ShownWindow().End(), 95ms);
    view.Drag(50, 100);  // half the width to the right shows earlier time
    EXPECT_EQ(view.ShownWindow().End(), 70ms);
    Press(view, Key::Char, '-');  // held: zooms about the middle
    EXPECT_EQ(view.Span(), 100ms);
    EXPECT_EQ(view.ShownWindow().from + view.Span() / 2, 45ms);
    view.Zoom(1, 0.0);  // about the left edge
    EXPECT_EQ(view.ShownWindow().from, -5ms);
    Press(view, Key::End);
    EXPECT_FALSE(view.Held());
    EXPECT_FALSE(Press(view, Key::Char, 'q'));  // not the view's: the front-end closes on it
}

struct TriggerCase {
    const char* name;
    const char* line;
    bool fall;
    std::chrono::nanoseconds armAt;
    std::chrono::nanoseconds expected;
};

class TriggerCases : public ViewSession, public testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerCases, FreezeOnTheEdgeWithTheTimeBeforeIt)
{
    const TriggerCase& c = GetParam();
    RunTo(c.armAt);
    SelectRow(c.line);
    if (c.fall)
        Press(view, Key::Char, 'e');
    Press(view, Key::Char, 't');
    EXPECT_EQ(view.TriggerPhase(), TriggerState::Armed);
    RunTo(400ms);
    ASSERT_EQ(view.TriggerPhase(), TriggerState::Frozen);
    EXPECT_EQ(view.TriggerTime(), c.expected);
    // Nine tenths of the span before the edge, one after; the axis counts from the edge.
    EXPECT_EQ(view.ShownWindow().from, c.expected - 90ms);
    EXPECT_EQ(view.Origin(), c.expected);
    EXPECT_FALSE(view.Update());
}

INSTANTIATE_TEST_SUITE_P(
    Printer, TriggerCases,
    testing::Values(TriggerCase{"busy_rise", "Busy", false, 0ms, 10500us},
                    TriggerCase{"busy_fall", "Busy", true, 0ms, 14ms},
                    TriggerCase{"strobe_fall", "Strobe", true, 0ms, 10ms},
                    TriggerCase{"ack_fall", "Ack", true, 0ms, 14ms + 110us},
                    // Armed after the first Busy pulses: the next one, not one the ring held.
                    TriggerCase{"busy_after_arming", "Busy", false, 95ms, 130ms}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewSession, RepeatingTriggerHoldsEachPictureUntilTheNextEdge)
{
    SelectRow("Busy");
    Press(view, Key::Char, 't');
    Press(view, Key::Char, 't');
    EXPECT_EQ(view.Trigger().mode, live::TriggerMode::Repeat);
    RunTo(30ms);
    EXPECT_EQ(view.TriggerTime(), 10500us);
    EXPECT_EQ(view.TriggerPhase(), TriggerState::Frozen);
    RunTo(85ms);  // the next rise, at 80 ms, is still being filled in
    EXPECT_EQ(view.TriggerTime(), 80ms);
    EXPECT_EQ(view.TriggerPhase(), TriggerState::Capturing);
    RunTo(125ms);
    EXPECT_EQ(view.TriggerPhase(), TriggerState::Frozen);
    EXPECT_EQ(view.ShownWindow().End(), 90ms);
    // Space goes live and arms again; t once more turns it off.
    Press(view, Key::Char, ' ');
    EXPECT_EQ(view.TriggerPhase(), TriggerState::Armed);
    Press(view, Key::Char, 't');
    EXPECT_EQ(view.TriggerPhase(), TriggerState::Off);
}

TEST_F(ViewSession, CursorsReadTimesLevelsAndNearbyEdges)
{
    RunTo(100ms);
    Press(view, Key::Char, ' ');
    view.PlaceCursor(0, 10, 100);
    view.PlaceCursor(1, 12, 100);
    EXPECT_EQ(live::CursorLine(view), "A 10.00 ms  B 12.00 ms  B-A 2.00 ms");
    // A just after the strobe fell: Strobe low, D0 high, Busy high.
    const std::string levels = live::LevelsAt(view.Shown(), *view.Cursor(0));
    EXPECT_NE(levels.find("D0 (2) high"), std::string::npos) << levels;
    EXPECT_NE(levels.find("Busy (11) low"), std::string::npos) << levels;  // rises at 10.5 ms
    EXPECT_NE(levels.find("Strobe (1) low"), std::string::npos) << levels;

    // Keys: A to the Busy line's next edges and back.
    SelectRow("Busy");
    Press(view, Key::Char, 'a');
    Press(view, Key::Char, '.');
    EXPECT_EQ(view.Cursor(0), 10500us);
    Press(view, Key::Char, '.');
    EXPECT_EQ(view.Cursor(0), 14ms);
    Press(view, Key::Char, ',');
    EXPECT_EQ(view.Cursor(0), 10500us);
    Press(view, Key::Char, ']');  // a fiftieth of the span
    EXPECT_EQ(view.Cursor(0), 12500us);

    const std::string spoken = live::SpokenReadout(view);
    EXPECT_NE(spoken.find("Paused, 100.00 ms across"), std::string::npos) << spoken;
    EXPECT_NE(spoken.find("Cursor A at 12.50 ms: "), std::string::npos) << spoken;
    EXPECT_NE(spoken.find("Edges near: Strobe (1) rises at 12.00 ms; Busy (11) falls at 14.00 ms; "
                          "Ack (10) rises at 14.10 ms; Ack (10) falls at 14.11 ms."),
              std::string::npos)
        << spoken;
    EXPECT_NE(spoken.find("From A to B: -500.0 us."), std::string::npos) << spoken;
}

// Reads a CSV file the view saved: the time and one pin's column of each row.
std::vector<std::pair<std::string, std::string>> Column(const std::string& text, const std::string& wire)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::size_t index = 0;
    {
        std::istringstream header(line);
        std::string name;
        for (std::size_t i = 0; std::getline(header, name, ','); ++i)
            if (name == wire)
                index = i;
    }
    std::vector<std::pair<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        rows.emplace_back(cells.at(0), cells.at(index));
    }
    return rows;
}

TEST_F(ViewSession, SavesWhatIsShownAndTheWholeRingWithTheRecordersWriters)
{
    testsupport::TempWorkDir dir;
    live::ViewOptions options = Options();
    options.saveDirectory = dir.Path().string();
    live::SignalView saving(ring, options);
    RunTo(200ms);
    saving.Update();
    saving.Pan(-1.25);  // shows -25 .. 75 ms: the strobe and its answer, not the Busy pulses after
    ASSERT_TRUE(Press(saving, Key::Char, 'c'));
    ASSERT_EQ(saving.Status().rfind("Saved 8 changes to " + dir.Path().string() + "/vellix-signals-", 0), 0u)
        << saving.Status();
    const std::string shown = testsupport::ReadFile(saving.Status().substr(saving.Status().find(" to ") + 4));
    // Counted from the left edge of what is shown, whose start is the first sample at 0.
    const std::vector<std::pair<std::string, std::string>> strobe{
        {"0.000", "0"}, {"1000.000", "1"}, {"5000.000", "1"}, {"10000.000", "0"}, {"10500.000", "0"},
        {"12000.000", "1"}, {"14000.000", "1"}, {"14100.000", "1"}, {"14110.000", "1"},
        {"75000.000", "1"}};  // the end of what is shown
    EXPECT_EQ(Column(shown, "nStrobe_pin1"), strobe);

    ASSERT_TRUE(Press(saving, Key::Char, 'S'));
    const std::string all = testsupport::ReadFile(saving.Status().substr(saving.Status().find(" to ") + 4));
    EXPECT_NE(all.find("$var wire 1 "), std::string::npos);
    EXPECT_NE(saving.Status().find("Saved " + std::to_string(ring.EndSeq()) + " changes"), std::string::npos)
        << saving.Status();

    // A directory that is not there is said, not taken for a save.
    live::ViewOptions nowhere = Options();
    nowhere.saveDirectory = (dir.Path() / "missing").string();
    live::SignalView lost(ring, nowhere);
    EXPECT_FALSE(lost.Save(live::SaveFormat::Vcd, live::SaveScope::Ring));
    EXPECT_EQ(lost.Status().rfind("Could not save in ", 0), 0u) << lost.Status();
}

}  // namespace
