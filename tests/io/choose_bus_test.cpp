/*
 * Tests io::ChooseBus against FakeSystemCalls, which logs each system call as a line of text and
 * can be told which identity, kernel-known ports, errors and waits to show. Each test sets up a
 * machine, calls ChooseBus and checks four things: the survey's way to each port, the start-up
 * messages and warnings, the bus that came back (a SimulatedPort when nothing is reached,
 * otherwise a RoutingBus) and the order of the call log. The order is the main rule under test.
 * Ranges are asked for with ioperm and any whilePrivileged work runs while the start's privileges
 * last; then the identity is reset and the capabilities cleared, and only after that is any device
 * opened or claimed. The file builds only on x86, where direct I/O exists.
 */
#include "io/choose_bus.h"

#include "io/ppdev_bus.h"
#include "io/routing_bus.h"
#include "io/simulated_port.h"
#include "fake_system_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <cerrno>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <system_error>

// Direct I/O exists only on x86; the expected ways below assume it.
#if defined(__x86_64__) || defined(__i386__)

namespace {

using iotest::FakeSystemCalls;
using io::Way;
using testing::ElementsAre;

// All six ids are zero. The cases that use it expect the ranges to be granted, and the call log
// shows no setidentity, only clearcaps.
constexpr io::Identity kRoot{0, 0, 0, 0, 0, 0};

// A port that another program or a print job kept for the whole deadline of the claim.
const char* const kBusy =
    "busy: another program or a print job held the port for 2 s); fix: end the program that "
    "holds the port or wait for the print to finish, then start Vellix again";

// What a claim through ppdev may have done, said once for all the devices claimed.
std::string MayHaveSet(const std::string& devices, bool several = false)
{
    // Used for both messages and warnings. The caller joins the device names itself. For example,
    // "/dev/parport0, /dev/parport2 and /dev/parport1" with several set gives "may have set their
    // lines".
    return "claiming " + devices + " may have set " + (several ? "their" : "its") +
           " lines to the kernel's idle state (control 0x0C, data lines driven): what they held before cannot be "
           "read through ppdev";
}

// Root's line for the legacy bases that read 0xFF in all three registers. The fake gives that for
// any base whose bytes are not set in inBytes, so the three bases without a kernel port share one
// message.
const char* const kNothingThere = "0x0278, 0x0300, 0x03BC (legacy bases): direct I/O, but nothing answers there (all "
                                  "three registers read 0xFF)";

// A user's line for the three legacy bases other than 0x0378. 0x0378 gets a line of its own
// because the kernel knows a port there.
const char* const kLegacyNotPermitted =
    "0x0278, 0x0300, 0x03BC (legacy bases): not reached (ioperm: Operation not permitted; the "
    "kernel knows no port here); fix: run as root or grant cap_sys_rawio";

// A machine as the system calls describe it -> the ways, the start-up message, the captions.
struct MachineCase {
    // Also the test's suffix, through the naming lambda at the end of the instantiation and
    // through PrintTo.
    const char* name;
    // Runs on a fresh FakeSystemCalls before ChooseBus, setting the identity, ports and errors of
    // the case.
    std::function<void(FakeSystemCalls&)> machine;
    std::map<std::string, Way> ways;  // by label; every candidate, in order
    // Compared whole and in order with BusChoice::messages, so one extra or reordered line fails
    // the case.
    std::vector<std::string> messages;
    std::map<std::uint16_t, std::string> captions;  // WayTo by base
};

// Makes gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }

class Machines : public testing::TestWithParam<MachineCase> {};

TEST_P(Machines, EachPortReachedTheSafestWayAndSaidSo)
{
    // Every case runs with ChooseBus's default options, so the ranges are asked for and each known
    // port gets its claim.
    const MachineCase& c = GetParam();
    FakeSystemCalls sys;
    c.machine(sys);

    io::BusChoice choice = io::ChooseBus(sys);

    std::map<std::string, Way> ways;
    std::vector<std::string> labels;
    for (const io::SurveyedPort& port : choice.survey.ports) {
        ways[port.label] = port.way;
        labels.push_back(port.label);
        // A port that is not reached carries both a reason and a fix, and a reached one carries
        // neither.
        EXPECT_EQ(port.reason.empty(), port.way != Way::None) << port.label;
        EXPECT_EQ(port.fix.empty(), port.way != Way::None) << port.label;
    }
    EXPECT_EQ(ways, c.ways);
    // Labels are four uppercase hex digits after "0x", so their string order is their numeric
    // order: "0x03BC" < "0xCC00" < "0xD010". The survey must list ports in that order.
    EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
    EXPECT_EQ(choice.messages, c.messages);
    ASSERT_NE(choice.bus, nullptr);
    // The simulated port stands in exactly when no port is reached. Otherwise a RoutingBus sends
    // each base to its way.
    const bool simulated = dynamic_cast<io::SimulatedPort*>(choice.bus.get()) != nullptr;
    EXPECT_EQ(simulated, !choice.survey.AnyReached());
    EXPECT_EQ(!simulated, dynamic_cast<io::RoutingBus*>(choice.bus.get()) != nullptr);
    // WayTo gives "" for direct I/O, a device path for ppdev, "0x.... not reached" for a refused
    // port and "simulated port" when the simulated bus stands in.
    for (const auto& [base, caption] : c.captions)
        EXPECT_EQ(choice.bus->WayTo(base), caption) << std::hex << base;

    // Every capability is gone before any device is opened.
    const std::size_t dropped = sys.FirstCall("clearcaps");
    ASSERT_LT(dropped, sys.calls.size());
    // With no open at all, FirstCall("open") is calls.size() and this still holds.
    EXPECT_LT(dropped, sys.FirstCall("open"));
    // 0x3bc is the last legacy range asked for, so every grant comes before the capabilities go.
    EXPECT_GT(dropped, sys.FirstCall("ioperm 0x3bc"));
}

// Every ioperm fails with EPERM, as it does for an unprivileged user.
void User(FakeSystemCalls& sys) { sys.iopermError = EPERM; }

INSTANTIATE_TEST_SUITE_P(
    FakedSystem, Machines,
    testing::Values(
        MachineCase{"RootOnBoardPort",
                    [](FakeSystemCalls& sys) {
                        sys.identity = kRoot;
                        // AddLinuxPort(number, base, result): the number names /dev/parportN, and
                        // the result is the descriptor that its open returns, or a negative errno
                        // for an open that fails (see the EACCES and ENOENT cases).
                        sys.AddLinuxPort(0, 0x378, 6);
                    },
                    {{"0x0278", Way::Direct}, {"0x0300", Way::Direct}, {"0x0378", Way::Direct},
                     {"0x03BC", Way::Direct}},
                    {kNothingThere,
                     "0x0378 (legacy base, /dev/parport0): direct I/O, with the kernel's claim held (printing waits until Vellix ends)"},
                    {{0x378, ""}, {0x278, ""}}},
        MachineCase{"RootOnBoardPortAndCardAt0xD010",
                    [](FakeSystemCalls& sys) {
                        sys.identity = kRoot;
                        sys.AddLinuxPort(0, 0x378, 6);
                        // Default options ask only for the legacy ranges, so even root reaches a
                        // card at 0xD010 through ppdev, and its exclusive claim brings the
                        // may-have-set line.
                        sys.AddLinuxPort(1, 0xD010, 7);
                    },
                    {{"0x0278", Way::Direct}, {"0x0300", Way::Direct}, {"0x0378", Way::Direct},
                     {"0x03BC", Way::Direct}, {"0xD010", Way::Ppdev}},
                    {kNothingThere,
                     "0x0378 (legacy base, /dev/parport0): direct I/O, with the kernel's claim held (printing waits until Vellix ends)",
                     "0xD010 (/dev/parport1): ppdev", MayHaveSet("/dev/parport1")},
                    {{0x378, ""}, {0xD010, "/dev/parport1"}}},
        MachineCase{"UserWithCardAt0xD010Only",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        // Without ioperm the user still reaches the card through ppdev. 0x378 has
                        // no kernel port here, so its caption is "not reached" rather than
                        // "simulated port".
                        sys.AddLinuxPort(0, 0xD010, 6);
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}, {"0xD010", Way::Ppdev}},
                    {"0x0278, 0x0300, 0x0378, 0x03BC (legacy bases): not reached (ioperm: "
                     "Operation not permitted; the kernel knows no port here); fix: run as root "
                     "or grant cap_sys_rawio",
                     "0xD010 (/dev/parport0): ppdev", MayHaveSet("/dev/parport0")},
                    {{0xD010, "/dev/parport0"}, {0x378, "0x0378 not reached"}}},
        MachineCase{"UserWithSeveralPorts",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        sys.AddLinuxPort(0, 0x378, 6);
                        sys.AddLinuxPort(1, 0xE000, 7);
                        // The messages follow label order (0x0378, 0xCC00, 0xE000), and so does
                        // the joined device list: parport0, parport2, then parport1.
                        sys.AddLinuxPort(2, 0xCC00, 8);
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::Ppdev},
                     {"0x03BC", Way::None}, {"0xCC00", Way::Ppdev}, {"0xE000", Way::Ppdev}},
                    {kLegacyNotPermitted, "0x0378 (legacy base, /dev/parport0): ppdev",
                     "0xCC00 (/dev/parport2): ppdev", "0xE000 (/dev/parport1): ppdev",
                     MayHaveSet("/dev/parport0, /dev/parport2 and /dev/parport1", true)},
                    {{0x378, "/dev/parport0"}, {0xCC00, "/dev/parport2"}, {0xE000, "/dev/parport1"}}},
        MachineCase{"PrinterDriverOnThePort",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        sys.AddLinuxPort(0, 0x378, 6);
                        // PPEXCL on descriptor 6 fails with ENXIO, so the exclusive claim is
                        // refused. The shared claim that follows succeeds, and the port becomes
                        // SharedPpdev with the note that printing waits.
                        sys.exclusiveClaimErrors[6] = ENXIO;
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::SharedPpdev},
                     {"0x03BC", Way::None}},
                    {kLegacyNotPermitted,
                     "0x0378 (legacy base, /dev/parport0): ppdev beside the printer driver "
                     "(printing waits until Vellix ends)",
                     MayHaveSet("/dev/parport0")},
                    {{0x378, "/dev/parport0"}}},
        MachineCase{"EvenTheSharedClaimRefused",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        sys.AddLinuxPort(0, 0x378, 6);
                        // Here the shared claim fails too. No port is reached, so the bus falls
                        // back to the simulated port, and the fix names unloading lp.
                        sys.claimErrors[6] = ENXIO;
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}},
                    {kLegacyNotPermitted,
                     "0x0378 (legacy base, /dev/parport0): not reached (ioperm: Operation not "
                     "permitted; shared claim: No such device or address); fix: free the port: "
                     "end the program that holds it or unload lp with `modprobe -r lp`",
                     "no real port is reached: using the simulated port"},
                    {{0x378, "simulated port"}}},
        MachineCase{"PortHeldBesideThePrinterDriver",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        sys.AddLinuxPort(0, 0x378, 6);
                        sys.exclusiveClaimErrors[6] = ENXIO;
                        // The shared claim waits out its whole 2000 ms deadline, which produces
                        // the "held the port for 2 s" wording of kBusy.
                        sys.claimWaits.insert(6);
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}},
                    {kLegacyNotPermitted,
                     std::string("0x0378 (legacy base, /dev/parport0): not reached (ioperm: "
                                 "Operation not permitted; shared claim: ") + kBusy,
                     "no real port is reached: using the simulated port"},
                    {{0x378, "simulated port"}}},
        MachineCase{"BusyCardBesideAnOnBoardPort",
                    [](FakeSystemCalls& sys) {
                        sys.identity = kRoot;
                        sys.AddLinuxPort(0, 0x378, 6);
                        sys.AddLinuxPort(1, 0xD010, 7);
                        // Only the card's claim waits. The on-board port is still reached
                        // directly, so the bus stays real and no simulated-port line is added.
                        sys.claimWaits.insert(7);
                    },
                    {{"0x0278", Way::Direct}, {"0x0300", Way::Direct}, {"0x0378", Way::Direct},
                     {"0x03BC", Way::Direct}, {"0xD010", Way::None}},
                    {kNothingThere,
                     "0x0378 (legacy base, /dev/parport0): direct I/O, with the kernel's claim held (printing waits until Vellix ends)",
                     std::string("0xD010 (/dev/parport1): not reached (claim: ") + kBusy},
                    {{0x378, ""}, {0xD010, "0xD010 not reached"}}},
        MachineCase{"DeviceNotPermitted",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        // The open fails with EACCES, which leads to the "join group lp" fix.
                        sys.AddLinuxPort(0, 0xD010, -EACCES);
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}, {"0xD010", Way::None}},
                    {"0x0278, 0x0300, 0x0378, 0x03BC (legacy bases): not reached (ioperm: "
                     "Operation not permitted; the kernel knows no port here); fix: run as root "
                     "or grant cap_sys_rawio",
                     "0xD010 (/dev/parport0): not reached (open: Permission denied); fix: join "
                     "group lp",
                     "no real port is reached: using the simulated port"},
                    {{0xD010, "simulated port"}}},
        MachineCase{"DeviceNodeMissing",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        // The open fails with ENOENT (no device node), which leads to the
                        // `modprobe ppdev` fix. No captions are checked.
                        sys.AddLinuxPort(0, 0x378, -ENOENT);
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}},
                    {kLegacyNotPermitted,
                     "0x0378 (legacy base, /dev/parport0): not reached (ioperm: Operation not "
                     "permitted; open: No such file or directory); fix: load ppdev with "
                     "`modprobe ppdev`",
                     "no real port is reached: using the simulated port"},
                    {}},
        MachineCase{"RootGrantedAllButOne",
                    [](FakeSystemCalls& sys) {
                        sys.identity = kRoot;
                        // Only 0x378 is refused. The other ranges stay Direct, and 0x378 falls
                        // back to its kernel port through ppdev.
                        sys.iopermErrorAt[0x378] = EPERM;
                        sys.AddLinuxPort(0, 0x378, 6);
                    },
                    {{"0x0278", Way::Direct}, {"0x0300", Way::Direct}, {"0x0378", Way::Ppdev},
                     {"0x03BC", Way::Direct}},
                    {kNothingThere,
                     "0x0378 (legacy base, /dev/parport0): ppdev", MayHaveSet("/dev/parport0")},
                    {{0x278, ""}, {0x378, "/dev/parport0"}}},
        MachineCase{"UserWithoutAnyPort", User,
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}},
                    {"0x0278, 0x0300, 0x0378, 0x03BC (legacy bases): not reached (ioperm: "
                     "Operation not permitted; the kernel knows no port here); fix: run as root "
                     "or grant cap_sys_rawio",
                     "the kernel knows no parallel port and no real port is reached: using the "
                     "simulated port"},
                    {{0x378, "simulated port"}, {0xD010, "simulated port"}}},
        MachineCase{"LockedDownKernelWithoutPort",
                    [](FakeSystemCalls& sys) {
                        sys.identity = kRoot;
                        // Root refused ioperm with no kernel port gets the modprobe fix, where a
                        // user in the same state is told to run as root.
                        sys.iopermError = EPERM;
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}},
                    {"0x0278, 0x0300, 0x0378, 0x03BC (legacy bases): not reached (ioperm: "
                     "Operation not permitted; the kernel knows no port here); fix: load the "
                     "port drivers with `modprobe parport_pc ppdev`",
                     "the kernel knows no parallel port and no real port is reached: using the "
                     "simulated port"},
                    {}},
        MachineCase{"NoIoPermSupport",
                    [](FakeSystemCalls& sys) { sys.iopermError = ENOSYS; },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}},
                    {"0x0278, 0x0300, 0x0378, 0x03BC (legacy bases): not reached (ioperm: "
                     "Function not implemented; the kernel knows no port here); fix: load the "
                     "port drivers with `modprobe parport_pc ppdev`",
                     "the kernel knows no parallel port and no real port is reached: using the "
                     "simulated port"},
                    {}},
        MachineCase{"UsbPrinterAdapterOnly",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        // The USB adapter is named only when no real port is found. The next case
                        // shows that it goes unmentioned beside a parport.
                        sys.AddUsbPrinter("lp0");
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::None},
                     {"0x03BC", Way::None}},
                    {"0x0278, 0x0300, 0x0378, 0x03BC (legacy bases): not reached (ioperm: "
                     "Operation not permitted; the kernel knows no port here); fix: run as root "
                     "or grant cap_sys_rawio",
                     "/dev/usb/lp0 is a USB printer adapter: it has no registers that Vellix can "
                     "drive, only a parallel port card or an on-board port has",
                     "the kernel knows no parallel port and no real port is reached: using the "
                     "simulated port"},
                    {}},
        MachineCase{"UsbPrinterBesideARealPortIsNotMentioned",
                    [](FakeSystemCalls& sys) {
                        User(sys);
                        sys.AddUsbPrinter("lp0");
                        sys.AddLinuxPort(0, 0x378, 6);
                    },
                    {{"0x0278", Way::None}, {"0x0300", Way::None}, {"0x0378", Way::Ppdev},
                     {"0x03BC", Way::None}},
                    {kLegacyNotPermitted, "0x0378 (legacy base, /dev/parport0): ppdev", MayHaveSet("/dev/parport0")},
                    {}}),
    [](const auto& info) { return info.param.name; });

// Each legacy range is asked for with the range of its extended control register beside it,
// and that register is only ever read, with the control register it must differ from.
const char* const kAllGranted[] = {"ioperm 0x278 3 on", "ioperm 0x678 3 on", "ioperm 0x300 3 on",
                                   "ioperm 0x700 3 on", "ioperm 0x378 3 on", "ioperm 0x778 3 on",
                                   "ioperm 0x3bc 3 on", "ioperm 0x7bc 3 on"};

// Joins several call lists into one expected log, in the order given.
std::vector<std::string> Calls(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The eight grants of kAllGranted, in the order ChooseBus asks for them.
const std::vector<std::string> kGrants(std::begin(kAllGranted), std::end(kAllGranted));

TEST(ChooseBus, AsksForEachLegacyRangeAndHoldsTheKernelsClaimOnAPortItKnows)
{
    FakeSystemCalls sys;
    // 888 is 0x378 in decimal.
    sys.AddLinuxPort(0, 888, 6);
    io::BusChoice choice = io::ChooseBus(sys);
    EXPECT_NE(dynamic_cast<io::RoutingBus*>(choice.bus.get()), nullptr);
    // Each legacy base is read as data, status and control, then its ECR at base+0x402, then
    // control again. For 0x378 the kernel's exclusive claim comes between the first control read
    // and the second, so the control bytes from before and after the claim can be compared.
    EXPECT_EQ(sys.calls, Calls({kGrants, {"clearcaps", "inb 0x278", "inb 0x279", "inb 0x27a", "inb 0x67a", "inb 0x27a",
                                          "inb 0x300", "inb 0x301", "inb 0x302", "inb 0x702", "inb 0x302",
                                          "inb 0x378", "inb 0x379", "inb 0x37a", "open /dev/parport0",
                                          "ioctl 6 PPEXCL", "ioctl 6 PPCLAIM within 2000 ms", "inb 0x37a",
                                          "inb 0x77a", "inb 0x37a", "inb 0x3bc", "inb 0x3bd", "inb 0x3be",
                                          "inb 0x7be", "inb 0x3be"}}))
        << "each port read before any claim, and control again after it";
    // ports[2] is 0x0378 in label order.
    EXPECT_TRUE(choice.survey.ports[2].claimHeld);
    sys.calls.clear();
    // Destroying the bus closes descriptor 6, which ends the kernel claim.
    choice.bus.reset();
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"close 6"})) << "the claim is held until the end";
}

TEST(ChooseBus, KeepsEveryGrantedRangeWhenOneIsRefused)
{
    FakeSystemCalls sys;
    // When a base's range is refused, its ECR range is not asked for: the log below has no 0x700.
    sys.iopermErrorAt[0x300] = EPERM;
    io::BusChoice choice = io::ChooseBus(sys);
    EXPECT_EQ(std::vector<std::string>(sys.calls.begin(), sys.calls.begin() + 8),
              (std::vector<std::string>{"ioperm 0x278 3 on", "ioperm 0x678 3 on", "ioperm 0x300 3 on",
                                        "ioperm 0x378 3 on", "ioperm 0x778 3 on", "ioperm 0x3bc 3 on",
                                        "ioperm 0x7bc 3 on", "clearcaps"}));
    // ports[1] is 0x0300, the refused base. 0x0378 keeps its grant.
    EXPECT_EQ(choice.survey.ports[1].way, Way::None);
    EXPECT_EQ(choice.survey.ports[2].way, Way::Direct);
}

TEST(ChooseBus, RootReachesTheOnBoardPortDirectlyAndTheCardThroughPpdev)
{
    FakeSystemCalls sys;
    sys.identity = kRoot;
    sys.AddLinuxPort(0, 0x378, 6);
    sys.AddLinuxPort(1, 0xD010, 7);
    io::BusChoice choice = io::ChooseBus(sys);
    // The card is opened and claimed exclusively last, after the on-board port.
    EXPECT_EQ(std::vector<std::string>(sys.calls.end() - 3, sys.calls.end()),
              (std::vector<std::string>{"open /dev/parport1", "ioctl 7 PPEXCL", "ioctl 7 PPCLAIM within 2000 ms"}));
    EXPECT_LT(sys.FirstCall("inb 0x37a"), sys.FirstCall("open /dev/parport0")) << "read before the claim";
    sys.calls.clear();
    // Only the card is touched here: a direct access would be a real port instruction.
    choice.bus->Out(0xD010, 0xAA);
    // A control write becomes PPWCONTROL and also PPDATADIR. With 0x00 both are 0.
    choice.bus->Out(0xD012, 0x00);
    EXPECT_THAT(sys.calls, ElementsAre("ioctl 7 PPWDATA 0xaa", "ioctl 7 PPWCONTROL 0",
                                       "ioctl 7 PPDATADIR 0"));
}

TEST(ChooseBus, HoldsTheSharedClaimUntilTheBusEnds)
{
    FakeSystemCalls sys;
    sys.iopermError = EPERM;
    sys.AddLinuxPort(0, 0x378, 6);
    // The exclusive claim fails, so the bus keeps the shared claim and its descriptor.
    sys.exclusiveClaimErrors[6] = ENXIO;
    {
        io::BusChoice choice = io::ChooseBus(sys);
        // ioperm was refused, so the shared claim is the last thing ChooseBus does.
        EXPECT_EQ(sys.calls.back(), "ioctl 6 PPCLAIM within 2000 ms");
        sys.calls.clear();
        choice.bus->Out(0x378, 0x55);
        EXPECT_THAT(sys.calls, ElementsAre("ioctl 6 PPWDATA 0x55"));
        sys.calls.clear();
    }
    // Leaving the scope ends the choice and its bus, and that closes descriptor 6.
    EXPECT_THAT(sys.calls, ElementsAre("close 6"));
}

// Under direct I/O the kernel's claim sits in the ppdev way, not in the port's route: a print job
// waiting for the port is let in all the same.
TEST(ChooseBus, AClaimBesideThePrinterDriverIsYieldedWhicheverWayReachesThePort)
{
    FakeSystemCalls sys;
    sys.AddLinuxPort(0, 0x378, 6);
    // With the ranges granted, the port goes Direct, and the kernel claim is the shared one beside
    // the printer driver.
    sys.exclusiveClaimErrors[6] = ENXIO;
    io::BusChoice choice = io::ChooseBus(sys);
    ASSERT_EQ(choice.survey.ports[2].way, Way::Direct);
    sys.calls.clear();
    // Marks a program as waiting on descriptor 6's port.
    sys.othersWaiting.insert(6);
    // Yield on 0x378 issues PPYIELD and reports true. 0x278 has no kernel claim behind it, so it
    // reports false and makes no call.
    EXPECT_TRUE(choice.bus->Yield(0x378));
    EXPECT_FALSE(choice.bus->Yield(0x278));
    EXPECT_THAT(sys.calls, ElementsAre("ioctl 6 PPYIELD"));
}

TEST(ChooseBus, SetUserIdRootReturnsToTheRealUserAfterTheGrant)
{
    FakeSystemCalls sys;
    // The first id is 1000 and the other two user ids are 0, as under set-user-ID root.
    // setidentity returns to 1000 and 100, the first and fourth ids.
    sys.identity = {1000, 0, 0, 100, 100, 100};
    io::ChooseBus(sys);
    // Eight grants, then the identity reset, then clearcaps, which makes ten calls.
    EXPECT_EQ(std::vector<std::string>(sys.calls.begin(), sys.calls.begin() + 10),
              Calls({kGrants, {"setidentity 1000 100", "clearcaps"}}));
}

TEST(ChooseBus, SetUserIdDroppedBeforeOpeningTheDevice)
{
    FakeSystemCalls sys;
    sys.identity = {1000, 0, 0, 100, 100, 100};
    // Every range is refused, so both ports go through ppdev, and the opens must come after the
    // privileges are gone.
    sys.iopermError = EPERM;
    sys.AddLinuxPort(0, 888, 6);
    sys.AddLinuxPort(1, 0xD010, 7);
    io::BusChoice choice = io::ChooseBus(sys);
    EXPECT_EQ(choice.bus->WayTo(0xD010), "/dev/parport1");
    EXPECT_LT(sys.FirstCall("setidentity 1000 100"), sys.FirstCall("open"));
    EXPECT_LT(sys.FirstCall("clearcaps"), sys.FirstCall("open"));
}

// The commands that work on the lines take no claim where direct I/O reaches the port: the
// kernel's claim would put its own control lines on the port. What only the start's privileges
// allow is asked for before they are given up; through ppdev, control is asked of the driver.
TEST(ChooseBus, ForTheSignalCommandsClaimsOnlyWhatPpdevNeeds)
{
    FakeSystemCalls sys;
    sys.identity = kRoot;
    sys.AddLinuxPort(0, 0x378, 6);
    sys.AddLinuxPort(1, 0xD010, 7);
    io::ChooseOptions options;
    options.use = io::Use::Signals;
    // This callback runs while the privileges still last. The log shows "realtime 10" before
    // clearcaps.
    options.whilePrivileged = [](io::SystemCalls& calls) { calls.SetRealtimeScheduling(10); };
    io::BusChoice choice = io::ChooseBus(sys, options);
    EXPECT_LT(sys.FirstCall("realtime 10"), sys.FirstCall("clearcaps"));
    // Under Signals, a port reached directly is not even opened, so the kernel's claim never
    // drives its control lines.
    EXPECT_EQ(sys.FirstCall("open /dev/parport0"), sys.calls.size()) << "no claim under direct I/O";
    EXPECT_FALSE(choice.survey.ports[2].claimHeld);
    EXPECT_EQ(choice.survey.ports[2].way, Way::Direct);
    EXPECT_LT(sys.FirstCall("ioctl 7 PPCLAIM"), sys.calls.size());
    sys.calls.clear();
    // readValues answers ppdev reads by ioctl code.
    sys.readValues[PPRCONTROL] = 0x04;
    EXPECT_EQ(choice.bus->In(0xD012), 0x04);
    sys.readValues[PPRCONTROL] = 0x0B;
    EXPECT_EQ(choice.bus->In(0xD012), 0x0B);
    // Each In on the card's control register asks the driver again. No earlier value is reused.
    EXPECT_THAT(sys.calls, ElementsAre("ioctl 7 PPRCONTROL", "ioctl 7 PPRCONTROL"));
}

// A command that only reads reaches a card's base directly where direct I/O is allowed, before
// the privileges go, and takes no claim: a program that holds the card through the kernel (the
// claim would wait) keeps it. A writer, and a user refused the range, leave the card to ppdev.
TEST(ChooseBus, AnObserverReadsACardDirectlyWhereDirectIoIsAllowed)
{
    struct Case {
        const char* name;
        bool root;
        bool readsOnly;
        Way card;
        std::string line;  // the card's start-up line
    };
    const Case cases[] = {
        {"root observing", true, true, Way::Direct, "0xD010 (/dev/parport1): direct I/O"},
        {"root writing", true, false, Way::None,
         std::string("0xD010 (/dev/parport1): not reached (shared claim: ") + kBusy},
        {"user observing", false, true, Way::None,
         std::string("0xD010 (/dev/parport1): not reached (shared claim: ") + kBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls sys;
        if (c.root)
            sys.identity = kRoot;
        else
            User(sys);
        sys.AddLinuxPort(0, 0x378, 6);
        sys.AddLinuxPort(1, 0xD010, 7);
        // Another program holds the card, so any claim on descriptor 7 waits out the deadline.
        sys.claimWaits.insert(7);  // another program holds the card
        // The card's data, status and control bytes, as seen by direct reads.
        sys.inBytes = {{0xD010, 0x41}, {0xD011, 0x78}, {0xD012, 0xE4}};
        io::ChooseOptions options;
        options.use = io::Use::Signals;
        options.readsOnly = c.readsOnly;
        // Every case picks the card as the one port to claim.
        options.claimOnly = [](const io::PortSurvey&) -> std::optional<std::uint16_t> { return 0xD010; };
        const io::BusChoice choice = io::ChooseBus(sys, options);
        const io::SurveyedPort* card = choice.survey.Find(0xD010);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->way, c.card);
        EXPECT_THAT(choice.messages, testing::Contains(c.line));
        // Only a reader asks for the card's range, before clearcaps. For the user the request is
        // made and refused, so the card is left to a shared claim that times out.
        EXPECT_EQ(sys.FirstCall("ioperm 0xd010 3 on") < sys.FirstCall("clearcaps"), c.readsOnly)
            << "asked for while the privileges last, and only by a reader";
        // 0xD412 is base+0x402 for the card. That ECR offset is asked for only at legacy bases.
        EXPECT_EQ(sys.FirstCall("ioperm 0xd412"), sys.calls.size()) << "a card's ECR is not where a legacy one is";
        if (c.card == Way::Direct) {
            // foundData holds the 0x41 set in inBytes, read directly before anything else.
            EXPECT_EQ(card->foundData, 0x41) << "read directly before anything else";
            EXPECT_EQ(sys.FirstCall("ioctl 7"), sys.calls.size()) << "the holder keeps its claim";
            EXPECT_EQ(choice.bus->WayTo(0xD010), "") << "routed to direct I/O";
            EXPECT_TRUE(choice.warnings.empty());
        }
    }
}

// The simulated port alone reaches for nothing, yet gives up what the program started with just
// as a real port's choice does: a command opens its file without them either way.
TEST(ChooseBus, TheSimulatedPortAloneStillGivesUpThePrivileges)
{
    struct Case {
        io::Identity identity;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {kRoot, {"clearcaps"}},  // root's capabilities, or those of a copy granted cap_sys_rawio
        {{1000, 0, 0, 100, 100, 100}, {"setidentity 1000 100", "clearcaps"}},  // set-user-ID root
        {{1000, 1000, 1000, 100, 0, 0}, {"setidentity 1000 100", "clearcaps"}},  // set-group-ID
    };
    for (const Case& c : cases) {
        FakeSystemCalls sys;
        sys.identity = c.identity;
        sys.AddLinuxPort(0, 0x378, 6);
        io::ChooseOptions options;
        options.use = io::Use::Signals;
        // Asks for the simulated port outright. No range, device or survey is touched.
        options.simulated = true;
        const io::BusChoice choice = io::ChooseBus(sys, options);
        // The whole log is only the privilege drop: clearcaps alone for root, or setidentity
        // followed by clearcaps for set-ID.
        EXPECT_EQ(sys.calls, c.calls);
        ASSERT_NE(choice.bus, nullptr);
        EXPECT_EQ(choice.bus->WayTo(0x378), "simulated port");
        EXPECT_TRUE(choice.survey.ports.empty());
    }
    FakeSystemCalls stuck;
    stuck.identity = {1000, 0, 0, 100, 100, 100};
    // setidentity returns without error, but the identity stays. ChooseBus must throw rather than
    // go on privileged.
    stuck.setIdentitySticks = false;
    io::ChooseOptions options;
    options.simulated = true;
    EXPECT_THROW(io::ChooseBus(stuck, options), std::system_error);
}

// A command claims only the port it works on: every other port the kernel knows is found by
// opening its device, which loads nothing, and left unclaimed and unrouted. The claim is shared
// (no PPEXCL), so that a program waiting for the port can have it, and what it may have done to
// the lines is said.
TEST(ChooseBus, ACommandClaimsOnlyThePortItPicksAndNeverExclusively)
{
    FakeSystemCalls sys;
    sys.iopermError = EPERM;
    sys.AddLinuxPort(0, 0x378, 6);
    sys.AddLinuxPort(1, 0xD010, 7);
    io::ChooseOptions options;
    options.use = io::Use::Signals;
    std::vector<Way> seen;
    // Called once the devices are open but before any claim. What it returns is the only port
    // claimed.
    options.claimOnly = [&](const io::PortSurvey& survey) -> std::optional<std::uint16_t> {
        for (const io::SurveyedPort& port : survey.ports)
            seen.push_back(port.way);
        return 0xD010;
    };
    io::BusChoice choice = io::ChooseBus(sys, options);
    // Both kernel ports show Ppdev here, in label order, and the legacy bases show None.
    EXPECT_THAT(seen, ElementsAre(Way::None, Way::None, Way::Ppdev, Way::None, Way::Ppdev))
        << "both devices open, before any claim";
    EXPECT_EQ(sys.FirstCall("ioctl 6 PPCLAIM"), sys.calls.size()) << "0x0378 was not asked for";
    EXPECT_LT(sys.FirstCall("ioctl 7 PPCLAIM within 2000 ms"), sys.calls.size());
    EXPECT_EQ(sys.FirstCall("ioctl 7 PPEXCL"), sys.calls.size());
    // /dev/parport0 is opened, found and closed before the card is opened.
    EXPECT_LT(sys.FirstCall("close 6"), sys.FirstCall("open /dev/parport1"));
    EXPECT_TRUE(choice.survey.ports[2].leftUnclaimed);
    EXPECT_THAT(choice.messages, testing::Contains("0x0378 (legacy base, /dev/parport0): ppdev, left unclaimed (not "
                                                   "asked for)"));
    EXPECT_THAT(choice.warnings, ElementsAre("claiming /dev/parport1 may have set its lines to the kernel's idle "
                                             "state (control 0x0C, data lines driven): what they held before "
                                             "cannot be read through ppdev"));
    sys.calls.clear();
    // The port left unclaimed reads 0xFF and ignores writes, and no call reaches the system.
    EXPECT_EQ(choice.bus->In(0x378), 0xFF);
    choice.bus->Out(0x378, 0x55);
    EXPECT_TRUE(sys.calls.empty()) << "the unclaimed port is reached by nothing";
    sys.readValues[PPRDATA] = 0x41;
    EXPECT_EQ(choice.bus->In(0xD010), 0x41);
}

// The claim of the one port gives up after its deadline and names who holds it.
TEST(ChooseBus, ACommandsClaimOfAHeldPortNamesTheHolder)
{
    FakeSystemCalls sys;
    sys.iopermError = EPERM;
    sys.AddLinuxPort(0, 0x378, 6);
    sys.claimWaits.insert(6);
    // The kernel's active entry names the holder, ppdev1, which the message quotes.
    sys.files["/proc/sys/dev/parport/parport0/devices/active"] = "ppdev1\n";
    io::ChooseOptions options;
    options.use = io::Use::Signals;
    options.claimOnly = [](const io::PortSurvey&) -> std::optional<std::uint16_t> { return 0x378; };
    io::BusChoice choice = io::ChooseBus(sys, options);
    const io::SurveyedPort& port = choice.survey.ports[2];
    EXPECT_EQ(port.way, Way::None);
    EXPECT_EQ(port.holder, "ppdev1");
    // The ioperm refusal comes first, then the claim's timeout with the holder, then the fix.
    EXPECT_EQ(io::DescribeWay(port), "not reached (ioperm: Operation not permitted; shared claim: busy: ppdev1 (another program, through ppdev) held "
                                     "the port for 2 s); fix: end the program that holds the port or wait for the "
                                     "print to finish, then start Vellix again");
    // The claim never succeeded, so there is no warning about what it may have done to the lines.
    EXPECT_TRUE(choice.warnings.empty());
}

// A command's shared claim beside another program's records who that is, as the kernel names it,
// so that the command can say beside whom it reads.
TEST(ChooseBus, ACommandsSharedClaimRecordsWhoElseIsRegistered)
{
    FakeSystemCalls sys;
    sys.iopermError = EPERM;
    sys.AddLinuxPort(0, 0x378, 6);
    // The listing holds "ppdev0" and "active". Only ppdev0 becomes a registrant in sharedWith.
    sys.directories["/proc/sys/dev/parport/parport0/devices"] = {"ppdev0", "active"};
    io::ChooseOptions options;
    options.use = io::Use::Signals;
    options.claimOnly = [](const io::PortSurvey&) -> std::optional<std::uint16_t> { return 0x378; };
    const io::BusChoice choice = io::ChooseBus(sys, options);
    const io::SurveyedPort& port = choice.survey.ports[2];
    EXPECT_EQ(port.way, Way::SharedPpdev);
    EXPECT_EQ(port.sharedWith, std::vector<std::string>{"ppdev0"});
}

// Direct I/O reads each port before anything else: an address with nothing behind it is said to
// be one, and one that answers is not.
TEST(ChooseBus, DirectIoReadsEachPortFirstAndSaysWhereNothingAnswers)
{
    FakeSystemCalls sys;
    sys.identity = kRoot;
    // Only 0x378 is given bytes. Every other base reads as floating.
    sys.inBytes = {{0x378, 0x5A}, {0x379, 0x78}, {0x37A, 0xE5}};
    io::ChooseOptions options;
    options.use = io::Use::Signals;
    io::BusChoice choice = io::ChooseBus(sys, options);
    ASSERT_EQ(choice.survey.ports.size(), 4u);
    // ports[0] is 0x0278 with nothing behind it. ports[2] answered, and its control read is kept.
    EXPECT_TRUE(choice.survey.ports[0].floating);
    EXPECT_FALSE(choice.survey.ports[2].floating);
    EXPECT_EQ(choice.survey.ports[2].foundControl, 0xE5);
    // The floating bases are grouped in one line, and the base that answered gets its own line.
    EXPECT_EQ(choice.messages[0], "0x0278, 0x0300, 0x03BC (legacy bases): direct I/O, but nothing answers there (all "
                                  "three registers read 0xFF)");
    EXPECT_EQ(choice.messages[1], "0x0378 (legacy base): direct I/O");
    EXPECT_TRUE(choice.warnings.empty());
}

// What a claim did, in words: known where direct I/O read control before and after it.
TEST(ChooseBus, AClaimIsDescribedByWhatDirectIoSawOrAsWhatItMayHaveDone)
{
    io::SurveyedPort port;
    port.device = "/dev/parport0";
    EXPECT_EQ(io::DescribeClaim(port), "") << "no claim taken";
    port.claimTaken = true;
    // Only the low six bits are compared and shown: 0xE5 & 0x3F is 0x25 and 0xCC & 0x3F is 0x0C,
    // so the message says 0x25 to 0x0C.
    port.foundControl = 0xE5;
    port.controlAfterClaim = 0xCC;
    EXPECT_EQ(io::DescribeClaim(port), "claiming /dev/parport0 set control from 0x25 to 0x0C; Vellix put back what "
                                       "the port held");
    // 0x25 matches the masked value found before, so the claim changed nothing worth saying.
    port.controlAfterClaim = 0x25;
    EXPECT_EQ(io::DescribeClaim(port), "");
    // With no direct read from before the claim, only the may-have-set wording is left.
    port.foundControl.reset();
    EXPECT_THAT(io::DescribeClaim(port), testing::StartsWith("claiming /dev/parport0 may have set its lines"));
}

TEST(ChooseBus, RefusesToGoOnWhenPrivilegesStay)
{
    FakeSystemCalls sys;
    sys.identity = {1000, 0, 0, 100, 100, 100};
    // The identity reset fails, so ChooseBus throws, and the check below shows that no device was
    // opened.
    sys.setIdentityError = EPERM;
    sys.AddLinuxPort(0, 888, 6);
    EXPECT_THROW(io::ChooseBus(sys), std::system_error);
    EXPECT_EQ(sys.FirstCall("open"), sys.calls.size());
}

}  // namespace

#endif
