// Looking without touching, on emulated PCs with the kernel's own port drivers: the guest's own
// helper sets each port's registers to values the kernel never leaves (control 0x25, data 0x5A)
// and reads them with inb before and after the real vellix-term runs, so that any write, and any
// claim that loads the kernel's lines, shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "guest_test.h"
#include "qemu_guest.h"
#include "ui/term/panel_screen.h"

namespace {

using namespace hwpanel;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class QemuLooking : public GuestTest {};

// The helper's one line for a run: "data=0x.. status=0x.. control=0x..".
std::string Line(const Guest& guest, int run)
{
    const RunReport report = guest.Run(run);
    return report.out.size() == 1 ? report.out[0] : "no line from run " + std::to_string(run);
}

std::string Errors(const Guest& guest, int run)
{
    return ::testing::PrintToString(guest.Run(run).err);
}

// The data register's values in the order a value change dump holds them, each once: the levels
// of D0..D7 after each instant, so that bits changed together make one byte.
std::vector<int> DataBytes(const std::vector<std::string>& vcd)
{
    std::map<std::string, int> bitOf;  // identifier code -> data bit
    std::vector<int> bytes;
    int byte = 0;
    bool definitions = true, seen = false;
    const auto flush = [&] {
        if (seen && (bytes.empty() || bytes.back() != byte))
            bytes.push_back(byte);
    };
    for (const std::string& line : vcd) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (definitions) {
            std::string type, width, code, name;
            if (word == "$var" && words >> type >> width >> code >> name && name.size() > 2 && name[0] == 'D' &&
                std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '_')
                bitOf[code] = name[1] - '0';
            definitions = word != "$enddefinitions";
        } else if (word.size() > 1 && word[0] == '#') {
            flush();
        } else if (word.size() == 2 && (word[0] == '0' || word[0] == '1') && bitOf.count(word.substr(1))) {
            const int bit = 1 << bitOf[word.substr(1)];
            byte = word[0] == '1' ? byte | bit : byte & ~bit;
            seen = true;
        }
    }
    flush();
    return bytes;
}

std::string Summary(const RunReport& report)
{
    for (const std::string& line : report.err)
        if (line.find("stopped: ") != std::string::npos)
            return line;
    return "no summary in " + ::testing::PrintToString(report.err);
}

// A user's program holds the port through ppdev by a plain claim for its whole run and writes a
// pattern with pauses, checking each byte and its claim; on a legacy base and on a card's. Root's
// recording reads the registers directly, so the program keeps its claim and the recording holds
// the whole pattern in order, lending the port to nobody; a user's recording, which can only
// claim it, reads it beside the program. Root's --read reads the last byte without a claim.
class QemuHeldPort : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(QemuHeldPort, RootRecordsItDirectlyWhileAUsersProgramKeepsItsClaim)
{
    const GuestImage& image = GuestImage::Get();
    ASSERT_TRUE(image.error.empty()) << image.error;
    const std::uint16_t base = GetParam();
    const std::string label = base == 0x378 ? "0x0378" : "0xD010";
    const std::vector<std::uint8_t> pattern = {0x11, 0x22, 0x44, 0x88, 0xF0, 0x0F, 0x5A, 0xA5};
    GuestSetup setup;
    setup.iobase = base;
    setup.runs = {
        GuestRun::Hold(kUser, pattern, 150),                                                 // 1
        GuestRun::Background({"--record", "-", "--port", label}),                           // 2
        GuestRun::HolderGo(),                                                                // 3
        GuestRun::CommandAs(kUser, {"--record", "-", "--for", "300ms", "--port", label}),    // 4
        GuestRun::Command({"--read", "--port", label}),                                      // 5
        GuestRun::HolderEnd(),                                                               // 6
        GuestRun::Signal("INT"),                                                             // 7
    };
    Guest guest(image, setup);
    ASSERT_TRUE(guest.WaitForRun(2, 280s)) << guest.Diagnosis();
    ASSERT_TRUE(guest.WaitForRun(1, 60s)) << guest.Diagnosis();
    EXPECT_EQ(guest.Run(1).exitCode, 0) << "the holder lost its claim or its bytes: " << Errors(guest, 1);
    EXPECT_THAT(guest.Run(1).err, Contains("holder: 8 bytes written, 0 failures")) << Errors(guest, 1);

    const RunReport recording = guest.Run(2);
    EXPECT_EQ(recording.exitCode, 0) << Errors(guest, 2);
    EXPECT_THAT(recording.err, Contains(HasSubstr("recording " + label + " through direct I/O"))) << Errors(guest, 2);
    EXPECT_THAT(Summary(recording), HasSubstr(" 0 of them lent to another program")) << Summary(recording);
    const std::vector<int> bytes = DataBytes(recording.out);
    const auto first = std::find(bytes.begin(), bytes.end(), pattern.front());
    ASSERT_NE(first, bytes.end()) << ::testing::PrintToString(bytes);
    EXPECT_EQ(std::vector<int>(first, bytes.end()), std::vector<int>(pattern.begin(), pattern.end()))
        << "each byte once, in order, and nothing else after the first";

    // A user's recording can only claim the port through ppdev: the kernel lets its shared claim
    // through beside the program's, which it names as the kernel does, and it reads the program's
    // last byte without disturbing it.
    EXPECT_EQ(guest.Run(4).exitCode, 0) << Errors(guest, 4);
    EXPECT_THAT(guest.Run(4).err, Contains(HasSubstr("recording " + label + " through ppdev (/dev/parport0, beside "
                                                     "ppdev0 (another program, through ppdev))")))
        << Errors(guest, 4);
    EXPECT_THAT(DataBytes(guest.Run(4).out), ::testing::ElementsAre(0xA5));
    EXPECT_EQ(guest.Run(5).exitCode, 0) << Errors(guest, 5);
    EXPECT_THAT(guest.Run(5).out, Contains(HasSubstr("data=0xA5 "))) << Errors(guest, 5);
    EndGuest(guest);
}

INSTANTIATE_TEST_SUITE_P(LegacyAndCardBase, QemuHeldPort, ::testing::Values(0x378, 0xD010),
                         [](const auto& info) { return info.param == 0x378 ? "Legacy0x378" : "Card0xD010"; });

// Two ports, each set by the helper; root (direct I/O) and a user (ppdev) read, watch and record
// 0x378. Nobody touches 0x278, and root's direct reads leave 0x378 as set too, reading exactly
// what the helper reads. The user's claim of 0x378 loads the kernel's lines there, which is said.
TEST_F(QemuLooking, ObserversLeaveEveryOtherPortAsSetAndRootLeavesItsOwn)
{
    GuestSetup setup;
    setup.second = 0x278;
    setup.runs = {
        GuestRun::SetRegisters(0x378, 0x5A, 0x25),                                          // 1
        GuestRun::SetRegisters(0x278, 0x5A, 0x25),                                          // 2
        GuestRun::Registers(0x378),                                                         // 3
        GuestRun::Registers(0x278),                                                         // 4
        GuestRun::Command({"--read", "--port", "0x0378"}),                                  // 5
        GuestRun::Command({"--watch", "--for", "300ms", "--port", "0x0378"}),               // 6
        GuestRun::Command({"--record", "-", "--for", "300ms", "--port", "0x0378"}),         // 7
        GuestRun::Registers(0x378),                                                         // 8
        GuestRun::Registers(0x278),                                                         // 9
        GuestRun::CommandAs(kUser, {"--read", "--port", "0x0378"}),                         // 10
        GuestRun::CommandAs(kUser, {"--watch", "--for", "300ms", "--port", "0x0378"}),      // 11
        GuestRun::CommandAs(kUser, {"--record", "-", "--for", "300ms", "--port", "0x0378"}),  // 12
        GuestRun::Registers(0x278),                                                         // 13
        GuestRun::Command({"--read"}),                                                      // 14
        GuestRun::Registers(0x278),                                                         // 15
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(15, 280s)) << guest.Diagnosis();
    const std::string set378 = Line(guest, 3), set278 = Line(guest, 4);
    ASSERT_THAT(set378, HasSubstr("data=0x"));
    EXPECT_THAT(set378, HasSubstr("control=0xE5")) << "the helper's 0x25, bits 6 and 7 reading high";
    for (int run : {5, 6, 7, 10, 11, 12, 14})
        EXPECT_EQ(guest.Run(run).exitCode, 0) << "run " << run << ": " << Errors(guest, run);
    // Root reads by direct I/O what the helper reads, and says nothing about the start.
    EXPECT_THAT(guest.Run(5).out, Contains(set378));
    EXPECT_THAT(guest.Run(5).err, IsEmpty());
    EXPECT_EQ(Line(guest, 8), set378) << "root's direct reads changed the port they read";
    for (int run : {9, 13, 15})
        EXPECT_EQ(Line(guest, run), set278) << "the port nobody named changed before run " << run;
    // The user's claim loads the kernel's lines, which is said, once.
    EXPECT_THAT(guest.Run(10).err, Contains(HasSubstr("claiming /dev/parport0 may have set its lines")))
        << Errors(guest, 10);
    EXPECT_THAT(guest.Run(10).err, Not(Contains(HasSubstr("parport1")))) << Errors(guest, 10);
    EndGuest(guest);
}

// Two ports with a printer each: --ports and the self-test of 0x378 probe or drive ports, and
// give back what they found, by direct I/O as root; so does the panel, started and cancelled,
// which probes both, uses 0x378 and holds the kernel's claim on 0x278 meanwhile.
TEST_F(QemuLooking, PortReportSelfTestAndPanelLeaveTheUnusedPortAsFound)
{
    GuestSetup setup;
    setup.second = 0x278;
    setup.runs = {
        GuestRun::SetRegisters(0x378, 0x5A, 0x25),  // 1
        GuestRun::SetRegisters(0x278, 0x5A, 0x25),  // 2
        GuestRun::Registers(0x378),                 // 3
        GuestRun::Registers(0x278),                 // 4
        GuestRun::Command({"--ports"}),             // 5
        GuestRun::Registers(0x378),                 // 6
        GuestRun::Registers(0x278),                 // 7
        GuestRun::Command({"--loopback", "0x0378"}),  // 8
        GuestRun::Registers(0x378),                 // 9
        GuestRun::Registers(0x278),                 // 10
        GuestRun::Panel(),                          // 11
        GuestRun::Registers(0x278),                 // 12
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(10, 280s)) << guest.Diagnosis();
    ASSERT_TRUE(guest.WaitFor([](const vt::Screen& screen) { return panelscreen::Locate(screen).complete; }, 150s))
        << guest.Diagnosis();
    guest.Send("\x1b");  // Escape: Cancel
    ASSERT_TRUE(guest.WaitForRun(12, 120s)) << guest.Diagnosis();
    const std::string set378 = Line(guest, 3), set278 = Line(guest, 4);
    ASSERT_THAT(set278, HasSubstr("control=0xE5"));
    EXPECT_EQ(guest.Run(5).exitCode, 0) << Errors(guest, 5);
    EXPECT_EQ(Line(guest, 6), set378) << "--ports";
    EXPECT_EQ(Line(guest, 7), set278) << "--ports";
    // No plug: the self-test fails, and still leaves both ports as found, which it says.
    EXPECT_THAT(guest.Run(8).out, Contains(HasSubstr("Registers left as found: data 0x")));
    EXPECT_THAT(guest.Run(8).out, Contains(HasSubstr("control 0x25")));
    EXPECT_EQ(Line(guest, 9), set378) << "--loopback";
    EXPECT_EQ(Line(guest, 10), set278) << "--loopback";
    EXPECT_EQ(guest.Run(11).exitCode, 0) << Errors(guest, 11);
    EXPECT_THAT(guest.Run(11).err, Contains(HasSubstr("0x0278 (legacy base, /dev/parport1): direct I/O, with the "
                                                      "kernel's claim held")))
        << Errors(guest, 11);
    EXPECT_EQ(guest.Run(11).config, std::nullopt) << "Cancel saves nothing";
    EXPECT_EQ(Line(guest, 12), set278) << "the panel";
    EndGuest(guest);
}

// Root, with a port at 0x378 only: 0x278 is granted by ioperm but nothing answers there. Every
// command on it ends with status 2 and says why, unless --force; the start-up lines say it too.
TEST_F(QemuLooking, NothingAnswersWhereNoPortIs)
{
    GuestSetup setup;
    setup.runs = {
        GuestRun::Command({"--read", "--port", "0x0278"}),                   // 1
        GuestRun::Command({"--write", "data=0x55", "--port", "0x0278"}),     // 2
        GuestRun::Command({"--read", "--port", "0x0278", "--force", "-v"}),  // 3
        GuestRun::Command({"--ports"}),                                      // 4
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(4, 280s)) << guest.Diagnosis();
    for (int run : {1, 2}) {
        EXPECT_EQ(guest.Run(run).exitCode, 2) << Errors(guest, run);
        EXPECT_THAT(guest.Run(run).err, Contains(HasSubstr("0x0278: nothing answers there"))) << Errors(guest, run);
    }
    EXPECT_EQ(guest.Run(3).exitCode, 0) << Errors(guest, 3);
    EXPECT_THAT(guest.Run(3).out, Contains("data=0xFF status=0xFF control=0xFF"));
    EXPECT_THAT(guest.Run(3).err, Contains(HasSubstr("nothing answers there (all three registers read 0xFF)")));
    EXPECT_THAT(guest.Run(4).out, Contains(HasSubstr("nothing answers there"))) << ::testing::PrintToString(guest.Run(4).out);
    EndGuest(guest, InitErrors::Unchecked);
}

}  // namespace
