/*
 * Builds the view's row list once, grouped by register and, within each group, in kLines order,
 * and tells whether a row's pin is high.
 */
#include "signals/rows.h"

#include <algorithm>
#include <vector>

namespace live {
namespace {

std::string_view GroupOf(io::lpt::Offset reg)
{
    return reg == io::lpt::kData ? "Data" : reg == io::lpt::kStatus ? "Status" : "Control";
}

std::vector<Row> MakeRows()
{
    std::vector<Row> rows;
    // This outer order fixes the group order: data, then status, then control.
    for (io::lpt::Offset reg : {io::lpt::kData, io::lpt::kStatus, io::lpt::kControl})
        for (const io::lpt::Line& line : io::lpt::kLines)  // kLines is in pin order
            if (line.reg == reg)
                rows.push_back({&line, GroupOf(reg), std::string(line.name) + " (" + std::to_string(line.pin) + ")"});
    return rows;
}

}  // namespace

std::span<const Row> Rows()
{
    // A function-local static is built on the first call, and C++ makes that first construction
    // happen once even across threads.
    static const std::vector<Row> rows = MakeRows();
    return rows;
}

bool High(const Row& row, const record::Registers& regs)
{
    // The register value is taken from the row's own register and read through the line's pin
    // rule.
    return io::lpt::PinHigh(*row.line, regs.At(row.line->reg));
}

}  // namespace live
