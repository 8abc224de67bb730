/*
 * Turns what a user types into a line of the port and a condition or level on it. FindLine tries
 * "pinN" first, then every entry of kLines by its panel name and its schematic name, with case
 * ignored. ParseLineCondition and ParseLineLevel both split at the first '=' through
 * LineBeforeEquals, then match the rest; the fault out-parameter says which step failed. EventName
 * reads the same kEvents table the parser matches, so a printed event name can be typed back.
 */
#include "io/line_names.h"

#include <array>
#include <charconv>

namespace io::lpt {
namespace {

// Only 'A' to 'Z' are folded to lower case; every other byte must match exactly, and texts of
// different lengths never match.
bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

const Line* LineAtPinText(std::string_view name)
{
    if (name.size() < 4 || !SameLetters(name.substr(0, 3), "pin"))
        return nullptr;
    const std::string_view digits = name.substr(3);
    // Two digits at most and no leading zero, so "pin01" and "pin100" are refused; digits has at
    // least one character, since name has at least four.
    if (digits.size() > 2 || digits[0] == '0')
        return nullptr;
    int pin = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pin);
    // The whole of digits must be consumed and lie in 1..17: "pin7" gives pin 7, while "pin18" and
    // "pin1x" give null.
    if (error != std::errc{} || end != digits.data() + digits.size() || pin < 1 || pin > 17)
        return nullptr;
    return &LineAtPin(pin);
}

constexpr std::array<std::pair<std::string_view, LineEvent>, 4> kEvents{{
    {"rise", LineEvent::Rise}, {"fall", LineEvent::Fall}, {"high", LineEvent::High}, {"low", LineEvent::Low}}};

// Splits "LINE=WHAT" and finds the line.
const Line* LineBeforeEquals(std::string_view text, std::string_view& what, LineFault& fault)
{
    const std::size_t equals = text.find('=');
    const Line* line = FindLine(text.substr(0, equals));
    fault = line ? LineFault::None : LineFault::NoSuchLine;
    if (!line)
        return nullptr;
    // Without '=' the whole text names the line and what is left empty; an empty what matches no
    // event and neither "0" nor "1", so the fault becomes BadEvent or BadLevel.
    what = equals == std::string_view::npos ? std::string_view{} : text.substr(equals + 1);
    return line;
}

}  // namespace

const Line* FindLine(std::string_view name)
{
    if (const Line* line = LineAtPinText(name))
        return line;
    for (const Line& line : kLines)
        if (SameLetters(name, line.name) || SameLetters(name, line.signal))
            return &line;
    return nullptr;
}

std::string_view EventName(LineEvent event)
{
    for (const auto& [name, value] : kEvents)
        if (value == event)
            return name;
    // An event missing from kEvents gives an empty name.
    return {};
}

std::optional<LineCondition> ParseLineCondition(std::string_view text, LineFault& fault)
{
    std::string_view what;
    const Line* line = LineBeforeEquals(text, what, fault);
    if (!line)
        return std::nullopt;
    for (const auto& [name, event] : kEvents)
        if (SameLetters(what, name))
            return LineCondition{line, event};
    fault = LineFault::BadEvent;
    return std::nullopt;
}

std::optional<LineLevel> ParseLineLevel(std::string_view text, LineFault& fault)
{
    std::string_view what;
    const Line* line = LineBeforeEquals(text, what, fault);
    if (!line)
        return std::nullopt;
    // Only the bare digits count: "01" or " 1" give BadLevel.
    if (what == "0" || what == "1")
        return LineLevel{line, what == "1"};
    fault = LineFault::BadLevel;
    return std::nullopt;
}

}  // namespace io::lpt
