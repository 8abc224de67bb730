// A signal line named as a user types it, and a condition on it: "pin11", "Busy", "nAck=fall".
// One parser for every option that names a line (setting, pulsing, waiting for and triggering
// on one), so that a name the recorder takes is a name the writers take.
#pragma once

#include <optional>
#include <string_view>

#include "io/register_map.h"

namespace io::lpt {

// "pin1" to "pin17", the panel's name ("Strobe", "D0") or the schematic's ("nStrobe",
// "PaperEnd"), in any case; null for anything else.
const Line* FindLine(std::string_view name);

// What a condition asks of a line, always at the pin's level: a rise is the pin going high.
enum class LineEvent { Rise, Fall, High, Low };

struct LineCondition {
    const Line* line = nullptr;
    LineEvent event = LineEvent::Rise;
};

// What is wrong with a line's condition or level as typed; the command line words it.
enum class LineFault { None, NoSuchLine, BadEvent, BadLevel };

// "LINE=rise|fall|high|low".
std::optional<LineCondition> ParseLineCondition(std::string_view text, LineFault& fault);

// "LINE=0|1": a line and the pin level asked for.
struct LineLevel {
    const Line* line = nullptr;
    bool high = false;
};
std::optional<LineLevel> ParseLineLevel(std::string_view text, LineFault& fault);

// Whether the condition holds between two readings of the line's register (before, now).
constexpr bool Met(const LineCondition& condition, std::uint8_t before, std::uint8_t now)
{
    const bool was = PinHigh(*condition.line, before);
    const bool is = PinHigh(*condition.line, now);
    switch (condition.event) {
    case LineEvent::Rise: return !was && is;
    case LineEvent::Fall: return was && !is;
    case LineEvent::High: return is;
    case LineEvent::Low: return !is;
    }
    return false;
}

// The register byte that puts the line's pin at that level, the other bits as they are.
constexpr std::uint8_t WithPin(const Line& line, std::uint8_t registerValue, bool high)
{
    const bool setBit = high != line.inverted;
    return static_cast<std::uint8_t>(setBit ? (registerValue | line.bit) : (registerValue & ~line.bit));
}

std::string_view EventName(LineEvent event);

}  // namespace io::lpt
