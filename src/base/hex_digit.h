// The value of one hexadecimal digit of either case: the command line's port labels and bytes,
// and whatever else reads hexadecimal text.
#pragma once

namespace base {

// 0..15, or -1 for anything that is no hexadecimal digit.
constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace base
