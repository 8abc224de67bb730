// The X connection setup's two messages, against bytes laid out by hand from the protocol.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "ui/display/x11_setup.h"

namespace {

using ui::display::x11::ReadSetupAnswer;
using ui::display::x11::SetupAnswer;
using Kind = SetupAnswer::Kind;

// Two bytes in this machine's order, as the server answers a client that announced it.
std::string U16(unsigned value)
{
    // Splits the value into its low and high byte, so U16(11) gives 0x0B then 0x00 on a
    // little-endian machine.
    const char low = static_cast<char>(value & 0xFF), high = static_cast<char>(value >> 8);
    return std::endian::native == std::endian::little ? std::string{low, high} : std::string{high, low};
}

std::string Header(char status, char byte1, unsigned extraWords)
{
    // A setup answer's 8-byte header: status, a second byte (the refusal reason's length),
    // protocol version 11.0, then how many 4-byte words of data follow, so 8 words means 32 more
    // bytes.
    return std::string{status, byte1} + U16(11) + U16(0) + U16(extraWords);
}

// A successful answer's fixed part (32 bytes after the header) with `screens` screens.
std::string Accepted(int screens)
{
    std::string extra(32, '\0');
    // The screen count sits 20 bytes into the data, byte 28 of the whole answer.
    extra[20] = static_cast<char>(screens);
    return Header(1, 0, 8) + extra;
}

TEST(X11SetupTest, TheRequestAnnouncesOurByteOrderAndPadsTheCookie)
{
    const std::string order = std::endian::native == std::endian::little ? "l" : "B";
    // With no authorization the request is 12 bytes: byte order, an unused byte, version 11.0, two
    // zero lengths and two unused bytes.
    EXPECT_EQ(ui::display::x11::SetupRequest({}), order + '\0' + U16(11) + U16(0) + U16(0) + U16(0) + U16(0));
    const std::string cookie(16, '\x5a');
    // The 18-byte name is padded with two zeros to 20, a multiple of 4; the 16-byte cookie needs
    // none.
    EXPECT_EQ(ui::display::x11::SetupRequest({"MIT-MAGIC-COOKIE-1", cookie}),
              order + '\0' + U16(11) + U16(0) + U16(18) + U16(16) + U16(0) + "MIT-MAGIC-COOKIE-1" + std::string(2, '\0') + cookie);
}

TEST(X11SetupTest, AnswersAreReadOnlyOnceWhole)
{
    const std::string refusal = "No protocol specified\n";
    std::string failed = Header(0, static_cast<char>(refusal.size()), 6) + refusal;
    // The header promises 6 words (24 bytes) but the reason is 22, so two zero bytes pad it out.
    failed.resize(8 + 24, '\0');
    // The reason byte is 0 here, yet "Nope" is expected: the whole 8 bytes of data count as the
    // reason, without their trailing zeros.
    const std::string authenticate = Header(2, 0, 2) + std::string("Nope", 4) + std::string(4, '\0');
    const std::string hostile = "Go\x1b[2J\naway\x7f \r\n";
    std::string escapes = Header(0, static_cast<char>(hostile.size()), 4) + hostile;
    escapes.resize(8 + 16, '\0');
    // The cut-short and too-long cases differ: fewer bytes than the header promises means wait for
    // more, while a reason or screen count that cannot fit in the promised data means the peer is
    // not an X server.
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
        std::string reason;
        int screens;
    } cases[] = {
        {"nothing yet", "", Kind::Incomplete, "", 0},
        {"half a header", Header(1, 0, 8).substr(0, 5), Kind::Incomplete, "", 0},
        {"header without its data", Header(1, 0, 8), Kind::Incomplete, "", 0},
        {"accepted, one screen", Accepted(1), Kind::Accepted, "", 1},
        {"accepted, and more bytes behind", Accepted(3) + "more", Kind::Accepted, "", 3},
        {"refused, with why (line end and padding dropped)", failed, Kind::Refused, "No protocol specified", 0},
        {"refused, reason cut short", failed.substr(0, 20), Kind::Incomplete, "", 0},
        {"more authentication wanted", authenticate, Kind::Refused, "Nope", 0},
        {"a reason with control characters, shown on one line", escapes, Kind::Refused, "Go [2J away", 0},
        {"a reason longer than the answer", Header(0, 40, 1) + "abcd", Kind::NotX, "", 0},
        {"success too short to name its screens", Header(1, 0, 2) + std::string(8, '\0'), Kind::NotX, "", 0},
        {"an unknown status", Header(7, 0, 0), Kind::NotX, "", 0},
        {"an HTTP server", "HTTP/1.1 400 Bad Request\r\n" + std::string(400, ' '), Kind::NotX, "", 0},
    };
    for (const Case& c : cases) {
        // Each case is read on its own, and reason and screens are checked even when empty, so an
        // answer that is not a refusal must carry no reason.
        SetupAnswer answer = ReadSetupAnswer(c.bytes);
        EXPECT_EQ(answer.kind, c.kind) << c.name;
        EXPECT_EQ(answer.reason, c.reason) << c.name;
        EXPECT_EQ(answer.screens, c.screens) << c.name;
    }
}

}  // namespace
