/*
 * Maps front-end keys onto SignalView calls in one place. Press handles the named keys first, then
 * switches on the typed character for Key::Char, while Keys lists the same bindings as help text.
 * Every key it handles returns true even when the call achieves nothing, as in a failed save,
 * whose outcome is left in the view's status.
 */
#include "signals/view_input.h"

namespace live {
namespace {

// A key moves a cursor by this fraction of the span, and the window by a tenth of it.
constexpr double kCursorStep = 1.0 / 50;
constexpr double kPanStep = 1.0 / 10;

// These entries are kept by hand beside the switch in Press, so a changed binding needs its entry
// changed here too.
constexpr KeyHelp kKeys[] = {
    {"Space", "pause or resume"},
    {"+ -", "zoom in, out"},
    {"Left Right", "pan"},
    {"Home End", "oldest, live"},
    {"Up Down", "select line"},
    {"a b", "cursor A, B"},
    {"[ ]", "move cursor"},
    {", .", "cursor to edge"},
    {"t", "trigger off/single/repeat"},
    {"e", "trigger edge"},
    {"s S", "save shown, all (VCD)"},
    {"c C", "save shown, all (CSV)"},
};

}  // namespace

std::span<const KeyHelp> Keys()
{
    return kKeys;
}

bool Press(SignalView& view, Key key, char ch)
{
    // Named keys return before ch is looked at, so ch counts only for Key::Char.
    switch (key) {
    case Key::Left: view.Pan(-kPanStep); return true;
    case Key::Right: view.Pan(kPanStep); return true;
    case Key::Up: view.SelectRow(-1); return true;
    case Key::Down: view.SelectRow(1); return true;
    case Key::Home: view.ShowOldest(); return true;
    case Key::End: view.GoLive(); return true;
    case Key::Char: break;
    }
    switch (ch) {
    case ' ': view.TogglePause(); return true;
    case '+':
    case '=': view.Zoom(1); return true;
    case '-': view.Zoom(-1); return true;
    case 'a': view.SelectCursor(0); return true;
    case 'b': view.SelectCursor(1); return true;
    case '[': view.MoveCursor(-kCursorStep); return true;
    case ']': view.MoveCursor(kCursorStep); return true;
    case ',': view.CursorToEdge(false); return true;
    case '.': view.CursorToEdge(true); return true;
    case 't': view.CycleTrigger(); return true;
    case 'e': view.ToggleEdge(); return true;
    case 's': view.Save(SaveFormat::Vcd, SaveScope::Shown); return true;
    case 'S': view.Save(SaveFormat::Vcd, SaveScope::Ring); return true;
    case 'c': view.Save(SaveFormat::Csv, SaveScope::Shown); return true;
    case 'C': view.Save(SaveFormat::Csv, SaveScope::Ring); return true;
    // Any other character, including the default ch of 0, returns false so the front-end may use
    // it.
    default: return false;
    }
}

}  // namespace live
