/*
 * Renders the live signals view as a grid of wide characters, one string per screen row, with no
 * curses calls. DrawStrip fills three header rows, then one row per signal line with its trace,
 * then the data lane. It then adds the gap marks, the trigger and cursor letters, and the wrapped
 * key help. Every write goes through the row lookup and Put, so rows below the given height are
 * skipped and text past the right edge is cut. The caller gets back the rows, the cursor columns
 * to show in reverse, and the trace geometry.
 */
#include "ui/term/signals_strip.h"

#include "signals/readout.h"
#include "signals/rows.h"
#include "signals/time_axis.h"
#include "signals/traces.h"
#include "signals/view_input.h"

#include <algorithm>
#include <cstdio>

namespace ui::term {
namespace {

// One glyph for each kind of cell: a steady high or low level, the first cell of a rising or
// falling edge, a stretch flagged as many, and a gap.
struct StripGlyphs {
    wchar_t high, low, rise, fall, many, gap;
};
constexpr StripGlyphs kBlocks{L'\u2594', L'\u2581', L'\u2571', L'\u2572', L'\u2592', L'\u2591'};
constexpr StripGlyphs kAscii{L'~', L'_', L'/', L'\\', L'#', L':'};

// "Status  Select (13)": the selection mark, the group on its first row, the line and its pin.
constexpr int kLabelWidth = 20;
// Tick labels at least this many columns apart.
constexpr int kTickSpacing = 12;
constexpr int kHeaderRows = 3;  // state, cursors, axis

// Only ASCII reaches here from the model, so each byte is one cell.
std::wstring Cells(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

void Put(std::wstring& row, int x, const std::wstring& text)
{
    // Clips on both sides: cells left of column 0 or past the row's end are dropped, so text may
    // start off-screen.
    for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) < static_cast<int>(row.size()); ++i)
        if (x + static_cast<int>(i) >= 0)
            row[static_cast<std::size_t>(x) + i] = text[i];
}

void PutTrace(std::wstring& row, int left, const std::vector<live::Stretch>& stretches, const StripGlyphs& g)
{
    const live::Stretch* before = nullptr;
    for (const live::Stretch& s : stretches) {
        for (int x = s.x0; x < s.x1; ++x)
            row[static_cast<std::size_t>(left + x)] = s.many ? g.many : s.value ? g.high : g.low;
        // An edge glyph replaces the first cell of a stretch only between two single-valued
        // stretches whose levels differ; a level change next to a crowded stretch gets no edge.
        if (!s.many && before && !before->many && before->value != s.value)
            row[static_cast<std::size_t>(left + s.x0)] = s.value ? g.rise : g.fall;
        before = &s;
    }
}

void PutLane(std::wstring& row, int left, const std::vector<live::Stretch>& stretches, const StripGlyphs& g)
{
    for (const live::Stretch& s : stretches) {
        if (s.many) {
            for (int x = s.x0; x < s.x1; ++x)
                row[static_cast<std::size_t>(left + x)] = g.many;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "|%02X", s.value);
        std::wstring text = Cells(hex);
        // The byte is cut or padded to its stretch: 0x3A over two columns shows "|3", and over six
        // columns "|3A   ".
        text.resize(static_cast<std::size_t>(std::max(0, s.x1 - s.x0)), L' ');
        Put(row, left + s.x0, text);
    }
}

}  // namespace

StripScreen DrawStrip(const live::SignalView& view, int cols, int lines, bool utf8)
{
    const StripGlyphs& g = utf8 ? kBlocks : kAscii;
    StripScreen screen;
    // Never narrower than 30 columns, which leaves at least nine trace columns after the 20 label
    // columns and the spare last column.
    cols = std::max(cols, kLabelWidth + 10);
    screen.traceLeft = kLabelWidth;
    screen.traceWidth = cols - kLabelWidth - 1;
    screen.rows.assign(static_cast<std::size_t>(std::max(lines, 1)), std::wstring(static_cast<std::size_t>(cols), L' '));
    // Rows outside the screen give null, so on a short screen the lower parts are simply dropped.
    const auto row = [&](int y) -> std::wstring* {
        return y >= 0 && y < static_cast<int>(screen.rows.size()) ? &screen.rows[static_cast<std::size_t>(y)] : nullptr;
    };
    if (auto* r = row(0))
        Put(*r, 0, Cells(live::StateLine(view)));
    if (auto* r = row(1)) {
        std::string second = live::CursorLine(view);
        if (!view.Status().empty())
            second += (second.empty() ? "" : "  ") + view.Status();
        Put(*r, 0, Cells(second));
    }
    const live::Window window = view.ShownWindow();
    const int width = screen.traceWidth;
    if (auto* axis = row(2)) {
        Put(*axis, 0, L"time");
        for (const live::Tick& tick : live::Ticks(window, width, kTickSpacing, view.Origin()))
            Put(*axis, screen.traceLeft + tick.x, L"|" + Cells(tick.label));
    }

    const auto rows = live::Rows();
    screen.firstTraceRow = kHeaderRows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::wstring* r = row(kHeaderRows + static_cast<int>(i));
        if (!r)
            break;
        if (i == view.SelectedRow())
            Put(*r, 0, L">");
        // The group name is written only on the first of consecutive rows that share it.
        if (i == 0 || rows[i - 1].group != rows[i].group)
            Put(*r, 1, Cells(std::string(rows[i].group)));
        Put(*r, 9, Cells(rows[i].label));
        PutTrace(*r, screen.traceLeft, live::LineStretches(view.Shown(), rows[i], window, width), g);
    }
    const int laneRow = kHeaderRows + static_cast<int>(rows.size());
    screen.lastTraceRow = laneRow;
    if (std::wstring* r = row(laneRow)) {
        Put(*r, 1, L"Data byte");
        PutLane(*r, screen.traceLeft, live::DataStretches(view.Shown(), window, width), g);
    }
    // Gaps on the data lane, in the room between its bytes: over the traces a column of them
    // would hide the levels around a short one, and over a byte its value.
    for (const live::GapMark& gap : live::GapMarks(view.Shown(), window, width))
        if (std::wstring* r = row(laneRow))
            for (int x = gap.x0; x < gap.x1; ++x)
                if (wchar_t& cell = (*r)[static_cast<std::size_t>(screen.traceLeft + x)]; cell == L' ')
                    cell = g.gap;

    const auto mark = [&](std::optional<std::chrono::nanoseconds> t, const wchar_t* letter, bool reverse) {
        if (!t)
            return;
        const int x = window.X(*t, width);
        if (x < 0 || x >= width)
            return;
        if (std::wstring* axis = row(2))
            Put(*axis, screen.traceLeft + x, letter);
        if (reverse)
            screen.markColumns.push_back(screen.traceLeft + x);
    };
    // Marks go on the axis row in this order, so on a shared column B overwrites A and A
    // overwrites T; only A and B are recorded for reverse video.
    if (view.TriggerPhase() == live::TriggerState::Frozen)
        mark(view.TriggerTime(), L"T", false);
    mark(view.Cursor(0), L"A", true);
    mark(view.Cursor(1), L"B", true);

    // The keys, as many lines of them as fit below.
    int y = laneRow + 1;
    std::vector<std::wstring> items;
    for (const live::KeyHelp& key : live::Keys())
        items.push_back(Cells(std::string(key.keys) + ": " + std::string(key.does)));
    items.push_back(L"Esc: close");
    std::wstring line;
    for (const std::wstring& item : items) {
        // Items are joined with two spaces; one that would push the line past cols starts a new
        // line, though a single item wider than cols is still put and then cut by Put.
        if (!line.empty() && static_cast<int>(line.size() + 2 + item.size()) > cols) {
            if (std::wstring* r = row(y++))
                Put(*r, 0, line);
            line.clear();
        }
        line += (line.empty() ? L"" : L"  ") + item;
    }
    // The last line still being built is written here.
    if (std::wstring* r = row(y))
        Put(*r, 0, line);
    return screen;
}

}  // namespace ui::term
