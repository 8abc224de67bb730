// Text as a JSON string, for the answers scripts read (--read --json, --ports --json).
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Quoted, with quotes, backslashes and control characters escaped as RFC 8259 asks.
std::string JsonString(std::string_view text);

}  // namespace cli
