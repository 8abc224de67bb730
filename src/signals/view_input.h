// The view's keys, once for every front-end: a front-end turns its native key into a Key (and
// the character typed) and hands it here; wheel, drag and click go straight to the view's calls.
#pragma once

#include "signals/signal_view.h"

#include <span>
#include <string_view>

namespace live {

enum class Key { Char, Left, Right, Up, Down, Home, End };

// Does what the key asks; false if the view has no use for it (the front-end may, say to close).
bool Press(SignalView& view, Key key, char ch = 0);

struct KeyHelp {
    std::string_view keys;
    std::string_view does;
};
// The keys and what they do, for the help line and the help text.
std::span<const KeyHelp> Keys();

}  // namespace live
