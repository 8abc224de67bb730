/*
 * Turns a port label, 0x and hexadecimal digits, into its 16-bit number, refusing anything else.
 */
#include "cli/port_label.h"

#include "base/hex_digit.h"

namespace cli {

std::optional<std::uint16_t> ParsePortLabel(std::string_view text)
{
    // A length of 3 to 6 allows one to four digits, so the value always fits: "0xD010" gives
    // 53264.
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    unsigned value = 0;
    for (char c : text.substr(2)) {
        const int digit = base::HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace cli
