// The base of the port the panel shows: the entry picked in its base address list, as the
// window model holds it.
#pragma once

#include "afx/window.h"

#include <cstdint>
#include <optional>

namespace ui::live {

std::optional<std::uint16_t> PanelBase(const afx::Window& top);

}  // namespace ui::live
