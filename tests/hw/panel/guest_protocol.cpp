/*
 * Encode turns any text into one kernel command-line word, keeping letters, digits and "._-:" and
 * writing every other byte as %XX; Decode reverses it.
 */
#include "guest_protocol.h"

#include <cctype>
#include <cstdio>

#include "base/hex_digit.h"

namespace guestproto {

std::string Encode(std::string_view text)
{
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // '%' itself is escaped (as %25), so decoding an encoded word gives back the original
        // text.
        if (std::isalnum(byte) || c == '.' || c == '_' || c == '-' || c == ':') {
            out.push_back(c);
        } else {
            char escaped[4];
            // The buffer holds '%', two hex digits and the terminator; a space becomes "%20".
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

std::string Decode(std::string_view word)
{
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A '%' needs two more characters; a trailing "%4" falls through and is copied unchanged.
        if (word[i] == '%' && i + 2 < word.size()) {
            const int high = base::HexDigit(word[i + 1]);
            const int low = base::HexDigit(word[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                // Together with the loop's ++i, this skips both consumed digits.
                i += 2;
                continue;
            }
        }
        out.push_back(word[i]);
    }
    return out;
}

}  // namespace guestproto
