// Looking without touching, on emulated PCs with the kernel's own port drivers: the guest's own
// helper sets each port's registers to values the kernel never leaves (control 0x25, data 0x5A)
// and reads them with inb before and after the real vellix-term runs, so that any write, and any
// claim that loads the kernel's lines, shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "guest_test.h"
#include "qemu_guest.h"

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
// give back what they found, by direct I/O as root.
TEST_F(QemuLooking, PortReportAndSelfTestLeaveTheUnusedPortAsFound)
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
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(10, 280s)) << guest.Diagnosis();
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
