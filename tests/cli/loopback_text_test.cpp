// How the self-test's results read: one line per check, and the closing lines.
#include "cli/loopback_text.h"

#include <gtest/gtest.h>

namespace {

using Kind = cli::LoopbackCheck::Kind;

TEST(LoopbackText, OneLinePerCheckWithVerdictLinesExpectedAndSeen)
{
    // This check is a Direction check that wrote 0xAA and read 0xFF. Setting bidirectional on it
    // selects the INFO wording "data lines become inputs".
    cli::LoopbackCheck bidirectional{Kind::Direction, true, "TriState (control bit 5)", "", 0xAA, 0xFF};
    bidirectional.bidirectional = true;
    // This is the same check reading back exactly what was written, with bidirectional left as it
    // is. It gives the "stay outputs: not bidirectional" wording.
    cli::LoopbackCheck spp{Kind::Direction, true, "TriState (control bit 5)", "", 0xAA, 0xAA};
    // Each case pairs a check with its whole formatted line. A failed Line check names every
    // status bit that differs, as a pin. For example, 0x90 expected and 0xA0 seen differ in 0x30:
    // bit 4 was expected set and is clear, so Select is low instead of high, and bit 5 was
    // expected clear and is set, so PEnd is high instead of low.
    const struct {
        cli::LoopbackCheck check;
        std::string line;
    } cases[] = {
        {{Kind::Line, true, "Strobe (pin 1) -> Select (pin 13)", "high", 0x90, 0x90},
         "PASS  Strobe (pin 1) -> Select (pin 13)   high            status 0x90 expected, 0x90 seen"},
        {{Kind::Line, false, "Strobe (pin 1) -> Select (pin 13)", "high", 0x90, 0xA0},
         "FAIL  Strobe (pin 1) -> Select (pin 13)   high            status 0x90 expected, 0xA0 seen: "
         "Select (pin 13) low instead of high, PEnd (pin 12) high instead of low"},
        // Busy is inverted by the port: a clear bit is a high pin.
        {{Kind::Line, false, "Input (pin 17) -> Busy (pin 11)", "low", 0x80, 0x00},
         "FAIL  Input (pin 17) -> Busy (pin 11)     low             status 0x80 expected, 0x00 seen: "
         "Busy (pin 11) high instead of low"},
        {{Kind::Data, true, "D7..D0 (pins 9..2)", "0x55", 0x55, 0x55},
         "PASS  D7..D0 (pins 9..2)                  0x55            0x55 expected, 0x55 seen"},
        {{Kind::Data, false, "D7..D0 (pins 9..2)", "walking one D3", 0x08, 0x09},
         "FAIL  D7..D0 (pins 9..2)                  walking one D3  0x08 expected, 0x09 seen: D0 set"},
        {{Kind::Data, false, "D7..D0 (pins 9..2)", "0xFF", 0xFF, 0x77},
         "FAIL  D7..D0 (pins 9..2)                  0xFF            0xFF expected, 0x77 seen: D7 clear, D3 clear"},
        {bidirectional, "INFO  TriState (control bit 5)                            data lines become inputs: "
                        "bidirectional port (wrote 0xAA, read 0xFF)"},
        {spp, "INFO  TriState (control bit 5)                            data lines stay outputs: "
              "not bidirectional (wrote 0xAA, read 0xAA)"},
    };
    // The lines are compared whole, so the padding of the name and setting columns is checked as
    // much as the words are.
    for (const auto& c : cases)
        EXPECT_EQ(cli::FormatCheck(c.check), c.line);
}

// Three checks are given, but the Direction check only informs. The count lines therefore say 2,
// not 3.
TEST(LoopbackText, SummarySaysHowTheRegistersWereLeftAndCountsFailuresButNotTheDirection)
{
    cli::LoopbackResult result;
    // The found and restored values all match here, so the first summary can say "left as found".
    result.foundData = 0x00;
    result.foundControl = 0x0C;
    result.restoredControl = 0x0C;
    result.checks = {{Kind::Line, true, "a", "high", 0, 0}, {Kind::Data, true, "b", "0x00", 0, 0},
                     {Kind::Direction, true, "c", "", 0, 0}};
    EXPECT_EQ(cli::FormatSummary(result), "Registers left as found: data 0x00, control 0x0C.\nAll 2 checks passed.\n");
    // Through ppdev the test found what the kernel's claim loaded: never called what was there.
    result.foundAfterClaim = true;
    EXPECT_EQ(cli::FormatSummary(result), "Registers left as the kernel's claim left them: data 0x00, control 0x0C; "
                                          "what the port held before the claim cannot be read through ppdev.\n"
                                          "All 2 checks passed.\n");
    // Cleared again so that the remaining cases test the plain "as found" wording.
    result.foundAfterClaim = false;

    // A single failing counted check turns the last line into "1 of 2 checks failed".
    result.checks[1].passed = false;
    // When the control register cannot be read back, its earlier contents are unknown. The summary
    // then reports the value the register was left at (0x0C here) as an idle printer port.
    result.controlReadsBack = false;
    result.foundData = 0x5A;
    EXPECT_EQ(cli::FormatSummary(result),
              "Data register left as found (0x5A). The control register does not read back what is written, so "
              "what it held is unknown: it was left at 0x0C, an idle printer port.\n1 of 2 checks failed.\n");
}

}  // namespace
