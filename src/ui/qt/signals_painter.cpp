/*
 * Turns a live::SignalView into pixels in a fixed order: the background, two text lines, gap
 * hatching, ticks with labels, one row per signal line plus a final data-byte row, and the trigger
 * and cursor markers on top. Positions come from the SignalsLayout that LayOut computes from the
 * widget size and the font. Every horizontal position the live model returns is an offset from the
 * left edge of the traces area. The model supplies stretches already reduced to pixel columns for
 * the trace width, and this file only draws them.
 */
#include "ui/qt/signals_painter.h"

#include "signals/readout.h"
#include "signals/rows.h"
#include "signals/time_axis.h"
#include "signals/traces.h"

#include <QString>

namespace ui::qt {
namespace {

// Ticks no closer than this many pixels, so their labels never touch.
constexpr int kTickSpacing = 90;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// One row of stretches: a level line for each, an edge where the level changes, a hatched
// box where edges crowd.
void PaintStretches(QPainter& p, const std::vector<::live::Stretch>& stretches, const SignalsLayout& l, int row,
                    const QPalette& palette)
{
    // Each stretch covers x0 up to, but not including, x1 from the traces' left edge. A steady
    // stretch is a horizontal line at the high or the low y; a crowded one (many) is a hatched box
    // spanning both levels.
    const int left = l.traces.left();
    const int high = l.HighY(row);
    const int low = l.LowY(row);
    const QColor ink = palette.color(QPalette::Text);
    p.setPen(QPen(ink, 1));
    const ::live::Stretch* before = nullptr;
    for (const ::live::Stretch& s : stretches) {
        if (s.many) {
            p.fillRect(QRect(left + s.x0, high, s.x1 - s.x0, low - high + 1), QBrush(ink, Qt::Dense4Pattern));
        } else {
            const int y = s.value ? high : low;
            p.drawLine(left + s.x0, y, left + s.x1 - 1, y);
            // An edge is drawn only between two steady stretches of different levels. For example,
            // low over 0..40 then high over 40..70 gives a vertical line at x 40. Beside a hatched
            // box no edge is drawn.
            if (before && !before->many && before->value != s.value)
                p.drawLine(left + s.x0, high, left + s.x0, low);
        }
        before = &s;
    }
}

void PaintDataLane(QPainter& p, const std::vector<::live::Stretch>& stretches, const SignalsLayout& l, int row,
                   const QPalette& palette)
{
    const int left = l.traces.left();
    const QColor ink = palette.color(QPalette::Text);
    p.setPen(QPen(ink, 1));
    for (const ::live::Stretch& s : stretches) {
        // Each byte's box spans the row from its high y to its low y, as wide as its stretch.
        const QRect box(left + s.x0, l.HighY(row), s.x1 - s.x0, l.LowY(row) - l.HighY(row));
        if (s.many) {
            p.fillRect(box, QBrush(ink, Qt::Dense4Pattern));
            continue;
        }
        // drawRect with a 1-pixel pen covers one pixel more than the rectangle's width, so the
        // width is cut by one to keep each box inside its stretch.
        p.drawRect(box.adjusted(0, 0, -1, 0));
        // Two upper-case hex digits, drawn only when they fit with 4 pixels to spare; a narrow box
        // stays a bare outline.
        const QString hex = QString::asprintf("%02X", s.value);
        if (p.fontMetrics().horizontalAdvance(hex) + 4 < box.width())
            p.drawText(box, Qt::AlignCenter, hex);
    }
}

void PaintMarker(QPainter& p, const SignalsLayout& l, int x, const QString& letter, Qt::PenStyle style, const QColor& ink)
{
    // A marker whose x falls before the traces or at or past their width is not drawn at all.
    if (x < 0 || x >= l.traces.width())
        return;
    p.setPen(QPen(ink, 1, style));
    p.drawLine(l.traces.left() + x, l.axisTop, l.traces.left() + x, l.traces.bottom());
    // The letter sits 2 pixels right of the line, in the axis band, in a box two text lines wide.
    p.drawText(QRect(l.traces.left() + x + 2, l.axisTop, l.lineHeight * 2, l.lineHeight), Qt::AlignLeft, letter);
}

}  // namespace

SignalsLayout LayOut(QSize size, const QFontMetrics& metrics)
{
    SignalsLayout l;
    l.lineHeight = metrics.height();
    // The label column is sized from a fixed sample label, plus 8 pixels of margin.
    l.labelWidth = metrics.horizontalAdvance(QStringLiteral("Control  Select (13) ")) + 8;
    // The text lines come first, then the axis band, then the rows, with 4 pixels between each.
    l.axisTop = l.textLines * l.lineHeight + 4;
    l.rowsTop = l.axisTop + l.lineHeight + 4;
    // One row per signal line plus one for the data byte.
    const int rows = static_cast<int>(::live::Rows().size()) + 1;
    // Rows share the height left below the axis but never shrink below a text line plus 2.
    // Example: height 560 and lineHeight 16 give axisTop 36 and rowsTop 56; with 20 rows each row
    // gets (560-56-2)/20 = 25.
    l.rowHeight = std::max(l.lineHeight + 2, (size.height() - l.rowsTop - 2) / rows);
    // The traces take the width right of the labels less an 8-pixel margin, clamped at 0 so a tiny
    // window gives an empty area rather than a negative width.
    l.traces = QRect(l.labelWidth, l.rowsTop, std::max(0, size.width() - l.labelWidth - 8), rows * l.rowHeight);
    return l;
}

void PaintSignals(QPainter& p, const ::live::SignalView& view, const SignalsLayout& l, const QPalette& palette)
{
    // Level lines on whole pixels: at 1.5x and 2x they fall on device pixels and stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(p.viewport(), palette.color(QPalette::Base));
    const QColor ink = palette.color(QPalette::Text);
    const QColor faint = palette.color(QPalette::Mid);
    p.setPen(ink);
    // The very wide box lets the line run its full length; the painter clips it at the widget's
    // edge.
    p.drawText(QRect(4, 0, 10000, l.lineHeight), Qt::AlignLeft, Text(::live::StateLine(view)));
    std::string second = ::live::CursorLine(view);
    // The status follows the cursor text after three spaces, or stands alone when there is no
    // cursor text.
    if (!view.Status().empty())
        second += (second.empty() ? "" : "   ") + view.Status();
    p.drawText(QRect(4, l.lineHeight, 10000, l.lineHeight), Qt::AlignLeft, Text(second));

    const ::live::Window window = view.ShownWindow();
    const int width = l.traces.width();
    // Gaps behind everything, hatched so they read without colour.
    for (const ::live::GapMark& gap : ::live::GapMarks(view.Shown(), window, width))
        p.fillRect(QRect(l.traces.left() + gap.x0, l.traces.top(), gap.x1 - gap.x0, l.traces.height()),
                   QBrush(faint, gap.lent ? Qt::FDiagPattern : Qt::BDiagPattern));
    // Each tick gets a dotted line from below the axis text to the bottom, and a label box one
    // tick spacing wide.
    for (const ::live::Tick& tick : ::live::Ticks(window, width, kTickSpacing, view.Origin())) {
        p.setPen(QPen(faint, 1, Qt::DotLine));
        p.drawLine(l.traces.left() + tick.x, l.axisTop + l.lineHeight, l.traces.left() + tick.x, l.traces.bottom());
        p.setPen(ink);
        p.drawText(QRect(l.traces.left() + tick.x + 2, l.axisTop, kTickSpacing, l.lineHeight), Qt::AlignLeft,
                   Text(tick.label));
    }

    const auto rows = ::live::Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const QRect label(4, l.RowTop(row), l.labelWidth - 8, l.rowHeight);
        // The selected row gets a band across the labels and traces, and a pointer glyph at the
        // label's left.
        if (i == view.SelectedRow()) {
            p.fillRect(QRect(0, l.RowTop(row), l.traces.right(), l.rowHeight), palette.color(QPalette::AlternateBase));
            p.setPen(ink);
            p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u25B6"));
        }
        p.setPen(ink);
        // A group's name, indented past the pointer, and a faint rule above it appear on the first
        // row of each run of that group. A group split across rows that are not next to each other
        // shows its name again.
        if (i == 0 || rows[i - 1].group != rows[i].group) {
            p.drawText(label.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Text(std::string(rows[i].group)));
            p.setPen(QPen(faint, 1));
            p.drawLine(0, l.RowTop(row), l.traces.right(), l.RowTop(row));
            p.setPen(ink);
        }
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Text(rows[i].label));
        PaintStretches(p, ::live::LineStretches(view.Shown(), rows[i], window, width), l, row, palette);
    }
    // The data row follows the last signal row, matching the extra row that LayOut reserved.
    const int dataRow = static_cast<int>(rows.size());
    p.drawText(QRect(4, l.RowTop(dataRow), l.labelWidth - 8, l.rowHeight), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Data byte"));
    PaintDataLane(p, ::live::DataStretches(view.Shown(), window, width), l, dataRow, palette);

    const QColor mark = palette.color(QPalette::Highlight);
    // The trigger marker appears only once the trigger is frozen, even when a trigger time is
    // already known.
    if (const auto t = view.TriggerTime(); t && view.TriggerPhase() == ::live::TriggerState::Frozen)
        PaintMarker(p, l, window.X(*t, width), QStringLiteral("T"), Qt::DashLine, ink);
    // Cursor A is index 0 and B is index 1. Both use solid lines in the highlight colour, unlike
    // the trigger's dashed line in the text colour.
    for (int which : {0, 1})
        if (const auto& cursor = view.Cursor(which))
            PaintMarker(p, l, window.X(*cursor, width), which == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                        Qt::SolidLine, mark);
}

}  // namespace ui::qt
