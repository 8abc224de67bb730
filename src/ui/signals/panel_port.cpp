#include "ui/signals/panel_port.h"

#include "io/candidate_ports.h"
#include "res/resource.h"

#include <cstdlib>

namespace ui::panelsignals {

std::optional<std::uint16_t> PanelBase(const afx::Window& top)
{
    const afx::Window* list = top.Child(IDC_BASE_ADDR);
    if (!list)
        return std::nullopt;
    // With no entry picked the panel stays on the default port (see port/panel_choice.h).
    if (list->sel < 0 || static_cast<std::size_t>(list->sel) >= list->items.size())
        return io::kDefaultBase;
    // The entries are the panel's port labels, hexadecimal as the panel itself reads them.
    char* end = nullptr;
    const long base = std::strtol(list->items[static_cast<std::size_t>(list->sel)].c_str(), &end, 16);
    if (end == list->items[static_cast<std::size_t>(list->sel)].c_str() || base <= 0 || base > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(base);
}

}  // namespace ui::panelsignals
