// The Signals window in real Qt on the offscreen platform: a known waveform drawn with its edges
// at the right pixels, crisp at 1x, 1.5x and 2x, and the cursor readout that assistive
// technology is given.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "io/shared_simulated_port.h"
#include "io/simulated_port.h"
#include "qt_harness.h"
#include "record/sampler.h"
#include "record/test_clock.h"
#include "res/resource.h"
#include "signals/readout.h"
#include "signals/rows.h"
#include "signals/time_axis.h"
#include "signals/waveform.h"
#include "ui/qt/signals_painter.h"
#include "ui/qt/signals_window.h"

namespace {

using namespace signalstest;

// Black on white, so that a pixel is either ink or paper or something in between.
QPalette Paper()
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Mid, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::AlternateBase, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Highlight, Qt::blue);
    return palette;
}

// Busy high from 10 to 40 ms, with its edges on known pixels at 100 ms across.
class DrawnWaveform : public testing::TestWithParam<double> {
protected:
    DrawnWaveform() : ring({1000, std::chrono::minutes(1)}), view(ring, Options())
    {
        qttest::EnsureApplication();
        Waveform wave;
        wave.Set("Busy", true, 10ms).Set("Busy", false, 40ms);
        wave.Play(ring, 100ms);
        view.Update();
        view.Pan(0);  // held at 0 .. 100 ms
    }
    static live::ViewOptions Options()
    {
        live::ViewOptions options;
        options.span = 100ms;
        return options;
    }
    live::ChangeRing ring;
    live::SignalView view;
};

TEST_P(DrawnWaveform, EdgesFallOnTheirPixelsAndStaySharp)
{
    const double ratio = GetParam();
    const QSize size(900, 600);
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    QFont font = QApplication::font();
    const ui::qt::SignalsLayout layout = ui::qt::LayOut(size, QFontMetrics(font, &image));
    ui::qt::PaintSignals(painter, view, layout, Paper());
    painter.end();

    const int width = layout.traces.width();
    ASSERT_GT(width, 200);
    int busy = 0;
    while (live::Rows()[static_cast<std::size_t>(busy)].line->name != "Busy")
        ++busy;
    const live::Window window = view.ShownWindow();
    const int rise = window.X(10ms, width);
    const int fall = window.X(40ms, width);
    const auto ink = [&](int x, int y) {
        const QPoint device(static_cast<int>((layout.traces.left() + x) * ratio), static_cast<int>(y * ratio));
        return image.pixelColor(device) == Qt::black;
    };
    // Away from the ticks' dotted lines, the trace is low, then high, then low again.
    std::vector<int> ticks;
    for (const live::Tick& tick : live::Ticks(window, width, 90, window.from))
        ticks.push_back(tick.x);
    const auto onTick = [&](int x) { return std::find(ticks.begin(), ticks.end(), x) != ticks.end(); };
    for (int x = 1; x < width - 1; x += 7) {
        if (onTick(x) || x == rise || x == fall)
            continue;
        const bool high = x > rise && x < fall;
        EXPECT_EQ(ink(x, layout.HighY(busy)), high) << "x " << x << " at " << ratio << "x";
        EXPECT_EQ(ink(x, layout.LowY(busy)), !high) << "x " << x << " at " << ratio << "x";
    }
    // The edges are vertical strokes at their columns, from one level to the other.
    for (int x : {rise, fall})
        EXPECT_TRUE(ink(x, (layout.HighY(busy) + layout.LowY(busy)) / 2)) << x;
    EXPECT_FALSE(ink(rise - 3, (layout.HighY(busy) + layout.LowY(busy)) / 2));

    // Sharp: across the high level, every device pixel is ink or paper, nothing in between.
    const int x = (rise + fall) / 2 + (onTick((rise + fall) / 2) ? 1 : 0);
    const int column = static_cast<int>((layout.traces.left() + x) * ratio);
    for (int y = static_cast<int>((layout.HighY(busy) - 2) * ratio); y <= static_cast<int>((layout.HighY(busy) + 2) * ratio); ++y) {
        const QColor c = image.pixelColor(column, y);
        EXPECT_TRUE(c == Qt::black || c == Qt::white) << "row " << y << " is " << c.name().toStdString() << " at " << ratio << "x";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, DrawnWaveform, testing::Values(1.0, 1.5, 2.0));

// The demo source on a port of its own, sampled every 50 us as the view samples it, on a test
// clock: one cycle drawn at 5 ms across, 29.5 to 34.5 ms, where the byte is strobed and the
// printer answers. Each edge of the strobe, Busy and nAck is a stroke at the column of its time,
// and each line lies at its level between them.
TEST(DrawnDemo, TheStrobeAndThePrintersAnswersFallOnTheirColumns)
{
    qttest::EnsureApplication();
    recordtest::ScheduleClock clock([](std::int64_t i) { return i * 50us; });
    io::SharedLatches latches{};
    latches.control = 0x0C;
    io::SharedSimulatedPort port(latches, 0x378, [&] { return clock.Current(); });
    port.StartDemo();
    live::ChangeRing ring({10000, std::chrono::minutes(1)});
    record::SamplerOptions sampling;
    sampling.duration = 100ms;
    record::Sampler sampler(port, 0x378, clock, ring, sampling);
    const std::atomic<bool> stop{false};
    sampler.Run(stop);

    live::ViewOptions options;
    options.span = 5ms;
    live::SignalView view(ring, options);
    view.Update();
    view.Pan(-13.1);  // from the newest, 100 ms, back 65.5 ms
    ASSERT_EQ(view.ShownWindow().from, 29500us);
    ASSERT_EQ(view.ShownWindow().span, 5ms);

    const QSize size(900, 600);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const ui::qt::SignalsLayout layout = ui::qt::LayOut(size, QFontMetrics(QApplication::font(), &image));
    ui::qt::PaintSignals(painter, view, layout, Paper());
    painter.end();
    const int width = layout.traces.width();
    const auto column = [&](std::chrono::nanoseconds t) {
        return static_cast<int>((t - 29500us).count() * width / std::chrono::nanoseconds(5ms).count());
    };
    const auto ink = [&](int x, int y) { return image.pixelColor(layout.traces.left() + x, y) == Qt::black; };
    std::vector<int> ticks;
    for (const live::Tick& tick : live::Ticks(view.ShownWindow(), width, 90, view.Origin()))
        ticks.push_back(tick.x);

    struct Line {
        const char* name;
        bool highFirst;
        std::vector<std::chrono::nanoseconds> edges;
    };
    for (const Line& line : {Line{"Strobe", true, {30000us, 30200us}}, Line{"Busy", false, {30100us, 32500us}},
                             Line{"Ack", true, {32300us, 32500us}}}) {
        std::size_t row = 0;
        while (live::Rows()[row].line->name != line.name)
            ++row;
        const int r = static_cast<int>(row);
        std::vector<int> xs;
        for (std::chrono::nanoseconds t : line.edges)
            xs.push_back(column(t));
        for (int x : xs)
            EXPECT_TRUE(ink(x, (layout.HighY(r) + layout.LowY(r)) / 2)) << line.name << ": no edge at " << x;
        for (int x = 2; x < width - 2; x += 3) {
            const auto near = [x](int at) { return std::abs(x - at) <= 1; };
            if (std::any_of(xs.begin(), xs.end(), near) || std::any_of(ticks.begin(), ticks.end(), near))
                continue;
            const auto passed = std::count_if(xs.begin(), xs.end(), [x](int at) { return at < x; });
            const bool high = line.highFirst != (passed % 2 == 1);
            EXPECT_EQ(ink(x, layout.HighY(r)), high) << line.name << " at x " << x;
            EXPECT_EQ(ink(x, layout.LowY(r)), !high) << line.name << " at x " << x;
            EXPECT_FALSE(ink(x, (layout.HighY(r) + layout.LowY(r)) / 2)) << line.name << ": a stroke at x " << x;
        }
    }
}

// The panel as the window model holds it: just the base address list the view follows.
afx::Window PanelOn(const char* base)
{
    afx::Window top;
    auto list = std::make_unique<afx::Window>();
    list->kind = afx::Kind::DropDownList;
    list->id = IDC_BASE_ADDR;
    list->items = {base};
    list->sel = 0;
    list->parent = &top;
    top.children.push_back(std::move(list));
    return top;
}

TEST(SignalsWindow, TellsAssistiveTechnologyWhatTheCursorsRead)
{
    qttest::EnsureApplication();
    io::SimulatedPort port;
    const afx::Window top = PanelOn("378");
    live::ViewOptions options;
    options.saveDirectory = "/nonexistent-directory";
    ui::qt::SignalsWindow window(top, port, options);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Signals - port 378h"));
    EXPECT_EQ(window.accessibleName(), QStringLiteral("Signals"));
    QTest::keyClick(&window, Qt::Key_Space);  // hold the picture, so the cursor stays put
    QTest::keyClick(&window, Qt::Key_A);
    ASSERT_NE(window.View(), nullptr);
    ASSERT_TRUE(window.View()->Cursor(0).has_value());
    const std::string description = window.accessibleDescription().toStdString();
    EXPECT_EQ(description, live::SpokenReadout(*window.View()));
    EXPECT_NE(description.find("Paused"), std::string::npos) << description;
    EXPECT_NE(description.find("Cursor A at "), std::string::npos) << description;
    EXPECT_NE(description.find("Strobe (1) "), std::string::npos) << description;
    // Saving where one cannot is said too.
    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_NE(window.accessibleDescription().toStdString().find("Could not save in /nonexistent-directory"),
              std::string::npos);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.View(), nullptr) << "closed, it samples no more";
}

}  // namespace
