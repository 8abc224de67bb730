// What the framework's input API takes from one key: a virtual key with its modifiers, or a typed
// byte. Free of curses, so that the layout half (the menu overlay) uses it without a terminal.
#pragma once

#include "afx/afxdefs.h"

namespace ui::term {

struct KeyInput {
    enum class Kind { None, Key, Char };
    Kind kind = Kind::None;
    UINT vk = 0;
    bool shift = false;
    bool alt = false;
    unsigned char ch = 0;

    friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

}  // namespace ui::term
