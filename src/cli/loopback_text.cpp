/*
 * Turns the self-test's checks into aligned report lines and a closing summary. FormatCheck writes
 * a fixed-width head of verdict, lines and step, then the bytes, and on a failure names each input
 * pin or data bit that differs. FormatSummary first says how the registers were left, choosing
 * among three wordings by controlReadsBack and foundAfterClaim, then counts the checks, leaving
 * the Direction check out of both the total and the failures.
 */
#include "cli/loopback_text.h"

#include <cstdio>

#include "io/register_map.h"

namespace cli {
namespace {

// 0x%02X gives four characters for a byte, which fits the buffer with its terminator.
std::string Hex(unsigned byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

const char* Level(bool high) { return high ? "high" : "low"; }

// Which inputs differ, as pin levels, since that is what a wire carries.
std::string WrongInputs(std::uint8_t expected, std::uint8_t seen)
{
    std::string text;
    // In bit order, as the register is read.
    for (unsigned bit = 0x01; bit <= 0x80; bit <<= 1) {
        // A status bit with no input line, which LineOf gives as nullptr, and a bit that matches
        // are both skipped.
        const io::lpt::Line* input = io::lpt::LineOf(io::lpt::kStatus, static_cast<std::uint8_t>(bit));
        if (input == nullptr || ((expected ^ seen) & bit) == 0)
            continue;
        // The seen level comes from the pin through PinHigh, not from the raw bit. The expected
        // level is its opposite, since only differing bits get here.
        const bool seenHigh = io::lpt::PinHigh(*input, seen);
        text += text.empty() ? "" : ", ";
        text += std::string(input->name) + " (pin " + std::to_string(input->pin) + ") " + Level(seenHigh) +
                " instead of " + Level(!seenHigh);
    }
    return text;
}

// From D7 down to D0, the order of the "D7..D0" label. For 0x55 expected and 0x54 seen, the XOR is
// 0x01, so the text is the name of the line at bit 0 followed by " clear".
std::string WrongBits(std::uint8_t expected, std::uint8_t seen)
{
    std::string text;
    for (unsigned mask = 0x80; mask != 0; mask >>= 1) {
        if (((expected ^ seen) & mask) == 0)
            continue;
        text += text.empty() ? "" : ", ";
        text += std::string(io::lpt::LineOf(io::lpt::kData, static_cast<std::uint8_t>(mask))->name) +
                ((seen & mask) != 0 ? " set" : " clear");
    }
    return text;
}

}  // namespace

std::string FormatCheck(const LoopbackCheck& check)
{
    char head[96];
    // A Direction check is INFO whatever its passed field holds.
    const char* verdict = check.kind == LoopbackCheck::Kind::Direction ? "INFO" : check.passed ? "PASS" : "FAIL";
    // Columns of 4, 34 and 16 characters keep the report aligned; a head longer than 95 characters
    // is cut by snprintf.
    std::snprintf(head, sizeof head, "%-4s  %-34s  %-16s", verdict, check.lines.c_str(), check.step.c_str());

    std::string line = head;
    switch (check.kind) {
    case LoopbackCheck::Kind::Line:
        line += "status " + Hex(check.expected) + " expected, " + Hex(check.seen) + " seen";
        if (!check.passed)
            line += ": " + WrongInputs(check.expected, check.seen);
        break;
    case LoopbackCheck::Kind::Data:
        line += Hex(check.expected) + " expected, " + Hex(check.seen) + " seen";
        if (!check.passed)
            line += ": " + WrongBits(check.expected, check.seen);
        break;
    case LoopbackCheck::Kind::Direction:
        line += check.bidirectional ? "data lines become inputs: bidirectional port"
                                    : "data lines stay outputs: not bidirectional";
        // The bytes show why the port counted as bidirectional or not.
        line += " (wrote " + Hex(check.expected) + ", read " + Hex(check.seen) + ")";
        break;
    }
    // The padding of an empty step leaves blanks at the end of the line.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string FormatSummary(const LoopbackResult& result)
{
    std::string text;
    // foundAfterClaim changes the wording only where the control register reads back.
    if (result.controlReadsBack && result.foundAfterClaim)
        text = "Registers left as the kernel's claim left them: data " + Hex(result.foundData) + ", control " +
               Hex(result.foundControl) + "; what the port held before the claim cannot be read through ppdev.\n";
    else if (result.controlReadsBack)
        text = "Registers left as found: data " + Hex(result.foundData) + ", control " + Hex(result.foundControl) + ".\n";
    else
        text = "Data register left as found (" + Hex(result.foundData) +
               "). The control register does not read back what is written, so what it held is "
               "unknown: it was left at " + Hex(result.restoredControl) + ", an idle printer port.\n";
    // Direction is never a failure, so it is left out of the count: one failed check among twenty
    // gives "1 of 20 checks failed."
    int counted = 0;
    int failed = 0;
    for (const LoopbackCheck& check : result.checks) {
        if (check.kind == LoopbackCheck::Kind::Direction)
            continue;
        ++counted;
        failed += check.passed ? 0 : 1;
    }
    if (failed == 0)
        text += "All " + std::to_string(counted) + " checks passed.\n";
    else
        text += std::to_string(failed) + " of " + std::to_string(counted) + " checks failed.\n";
    return text;
}

}  // namespace cli
