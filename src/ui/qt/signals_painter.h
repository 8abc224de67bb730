// Draws the live signals model with QPainter: labels, the time axis, one trace per line at the
// pin's level, the data lane, gaps, cursors and the trigger. Colours come from the palette, so
// dark and high-contrast themes hold, and nothing is told by colour alone (letters mark the
// cursors and the trigger, hatching the gaps and the crowded stretches).
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>

#include "signals/signal_view.h"

namespace ui::qt {

// Where things go in a widget of a given size.
struct SignalsLayout {
    int textLines = 2;   // the state line and the cursor line
    int lineHeight = 0;  // of text
    int labelWidth = 0;  // left of the traces
    int axisTop = 0;
    int rowsTop = 0;
    int rowHeight = 0;
    QRect traces;  // the area the time runs across

    int RowTop(int row) const { return rowsTop + row * rowHeight; }
    // The y of a trace at the high and low level in a row.
    int HighY(int row) const { return RowTop(row) + 3; }
    int LowY(int row) const { return RowTop(row) + rowHeight - 4; }
};

SignalsLayout LayOut(QSize size, const QFontMetrics& metrics);

void PaintSignals(QPainter& painter, const ::live::SignalView& view, const SignalsLayout& layout,
                  const QPalette& palette);

}  // namespace ui::qt
