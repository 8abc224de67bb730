// The rows of the view: the seventeen lines grouped as the registers hold them (data, status,
// control), each group in pin order, labelled with the panel's name and the pin.
#pragma once

#include "io/register_map.h"
#include "record/registers.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace live {

struct Row {
    const io::lpt::Line* line;
    std::string_view group;  // "Data", "Status", "Control"
    std::string label;       // "D0 (2)", as the panel names a line with its pin in parentheses
};

std::span<const Row> Rows();

// Whether the row's pin is high in those registers.
bool High(const Row& row, const record::Registers& regs);

}  // namespace live
