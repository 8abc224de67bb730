/*
 * Turns command-line text such as "1.5h" or "2.5kHz" into a duration or a rate. A shared digit
 * scanner reads the leading number and hands back whatever follows it. Each public parser then
 * matches that remainder against its own units, scales and bounds the result.
 */
#include "units/parse_quantity.h"

#include <cmath>
#include <cstdint>

namespace units {
namespace {

// Digits with at most one decimal point among them; the rest of text is left in rest.
std::optional<long double> ParseNumber(std::string_view text, std::string_view& rest)
{
    long double value = 0;
    long double scale = 0;  // 0 before the point; then the weight of the next digit
    std::size_t digits = 0, i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // A second point ends the number, because scale is then nonzero: "1.2.3s" leaves ".3s" as
        // the unit, which both parsers here refuse.
        if (c == '.' && scale == 0) {
            scale = 0.1L;
        } else if (c >= '0' && c <= '9') {
            // Digits on both sides of the point count toward the limit, and a 19th makes the whole
            // text unreadable.
            if (++digits > 18)
                return std::nullopt;
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else {
            break;
        }
    }
    // A lone "." or a unit with no number before it yields nothing.
    if (digits == 0)
        return std::nullopt;
    rest = text.substr(i);
    return value;
}

}  // namespace

std::optional<std::chrono::nanoseconds> ParseDuration(std::string_view text)
{
    std::string_view unit;
    const std::optional<long double> number = ParseNumber(text, unit);
    if (!number)
        return std::nullopt;
    long double nanos = 0;
    if (unit == "ns")
        nanos = 1;
    else if (unit == "us")
        nanos = 1e3L;
    else if (unit == "ms")
        nanos = 1e6L;
    else if (unit == "s")
        nanos = 1e9L;
    else if (unit == "m")
        nanos = 60e9L;
    else if (unit == "h")
        nanos = 3600e9L;
    else
        return std::nullopt;
    // Rounds to whole nanoseconds: "1.5us" gives 1500, while "0.4ns" rounds to 0 and is refused
    // just below.
    const long double total = std::roundl(*number * nanos);
    constexpr long double kCentury = 100.0L * 365.25L * 86400e9L;
    if (total < 1 || total > kCentury)
        return std::nullopt;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(total));
}

std::optional<double> ParseRate(std::string_view text)
{
    std::string_view suffix;
    const std::optional<long double> number = ParseNumber(text, suffix);
    if (!number)
        return std::nullopt;
    // "Hz" is stripped before the multiplier is looked up, so "2.5kHz" leaves "k" and gives 2500.
    if (suffix.size() >= 2 && suffix.substr(suffix.size() - 2) == "Hz")
        suffix.remove_suffix(2);
    long double factor = 1;
    if (suffix == "k")
        factor = 1e3L;
    else if (suffix == "M")
        factor = 1e6L;
    else if (!suffix.empty())
        return std::nullopt;
    const long double rate = *number * factor;
    if (rate < 1.0L / 86400 || rate > 1e9L)
        return std::nullopt;
    return static_cast<double>(rate);
}

}  // namespace units
