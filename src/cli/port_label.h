// How the command line names a port: a label, or the word for the built-in simulated port.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cli {

// The PORT that names the built-in simulated port rather than a real one.
inline constexpr std::string_view kSimulatedPortName = "simulated";
// The PORT that names the shared simulated port with the demo source playing on it.
inline constexpr std::string_view kDemoPortName = "demo";

// A port label: "0x" (or "0X") and one to four hexadecimal digits of either case, as in "0x0378"
// or "0xD010". Nothing else: no decimal, no blanks, no sign.
std::optional<std::uint16_t> ParsePortLabel(std::string_view text);

}  // namespace cli
