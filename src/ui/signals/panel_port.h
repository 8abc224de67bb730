// The base of the port the panel shows: the entry picked in its base address list, as the
// window model holds it, or the default port while none is picked; none for a window without
// the list (not the panel).
#pragma once

#include "afx/window.h"

#include <cstdint>
#include <optional>

namespace ui::panelsignals {

std::optional<std::uint16_t> PanelBase(const afx::Window& top);

}  // namespace ui::panelsignals
