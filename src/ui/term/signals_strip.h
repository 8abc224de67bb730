// The live signals view as lines of terminal cells: the state, the cursors, the time axis, one
// row per line at its pin's level, the data byte and the keys. Block characters where the
// terminal shows Unicode, ASCII otherwise; levels, edges, crowded stretches and gaps each have a
// shape of their own, so nothing is told by colour.
#pragma once

#include "signals/signal_view.h"

#include <string>
#include <vector>

namespace ui::term {

struct StripScreen {
    std::vector<std::wstring> rows;  // each exactly as wide as the screen
    std::vector<int> markColumns;    // the cursors' columns, to be shown in reverse
    int firstTraceRow = 0;
    int lastTraceRow = 0;            // the data lane
    int traceLeft = 0;
    int traceWidth = 0;
};

StripScreen DrawStrip(const live::SignalView& view, int cols, int lines, bool utf8);

}  // namespace ui::term
