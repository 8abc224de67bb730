// The port report against machines made of faked system calls.
#include "cli/ports_report.h"

#include "cli/json_text.h"

#include "io/routing_bus.h"
#include "io/simulated_port.h"
#include "../io/fake_system_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <linux/ppdev.h>
#include <ostream>
#include <sys/ioctl.h>

#if defined(__x86_64__) || defined(__i386__)

namespace {

using iotest::FakeSystemCalls;
using testing::HasSubstr;

// What ReportPorts printed and returned.
struct Report {
    // Everything ReportPorts wrote, read back from the temporary file.
    std::string text;
    // The value ReportPorts returned: 0 when the panel's choice answered, 1 otherwise, as the
    // cases below expect.
    int result;
};

Report Print(const io::BusChoice& choice, const std::string& saved)
{
    std::FILE* out = std::tmpfile();
    // ReportPorts runs inside the initializer, so the file is complete before it is read back.
    Report report{{}, cli::ReportPorts(out, choice, saved)};
    // Writing left the position at the end of the file, and without the rewind the loop below
    // would read nothing.
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;)
        report.text += static_cast<char>(c);
    std::fclose(out);
    return report;
}

// name labels the generated test, machine configures the fakes, saved is the config.ovm contents,
// and text and result are the exact output and status expected.
struct ReportCase {
    const char* name;
    std::function<void(FakeSystemCalls&)> machine;
    std::string saved;
    std::string text;
    int result;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// ioperm fails with EPERM, as for an unprivileged user. A legacy base the kernel has no port for
// is then not reached at all.
void User(FakeSystemCalls& sys) { sys.iopermError = EPERM; }

// The line of a legacy base that a user without privileges cannot reach and the kernel does not
// know, with the origin column padded to the table's width.
std::string Unreached(std::initializer_list<const char*> labels, int originWidth)
{
    // originWidth is the width of the widest origin in the table, and 11 is the length of "legacy
    // base". With a width of 26 (from "legacy base, /dev/parport0"), 15 spaces follow the origin,
    // so originWidth must be at least 11.
    std::string lines;
    for (const char* label : labels) {
        lines += std::string(label) + "  no       legacy base" + std::string(originWidth - 11, ' ') +
                 "  not reached (ioperm: Operation not permitted; the kernel knows no port here); fix: "
                 "run as root or grant cap_sys_rawio\n";
    }
    return lines;
}

// The header for tables whose widest origin is the 26 characters of "legacy base, /dev/parport0".
const char* const kLegacyHeader =
    "port    answers  origin                      way\n";
const std::string kLegacyLines = Unreached({"0x0278", "0x0300"}, 26);
const std::string kLegacy03BC = Unreached({"0x03BC"}, 26);
// When only the card is known to the kernel, the widest origin is the 13 characters of
// "/dev/parport1".
const std::string kAllLegacyBesideCard = Unreached({"0x0278", "0x0300", "0x0378", "0x03BC"}, 13);

class PortReport : public testing::TestWithParam<ReportCase> {};

TEST_P(PortReport, OneLinePerCandidateThenThePanelsChoice)
{
    const ReportCase& c = GetParam();
    FakeSystemCalls sys;
    c.machine(sys);
    // ChooseBus surveys the faked machine, and the report is printed from that choice, so both go
    // through the same fakes.
    const io::BusChoice choice = io::ChooseBus(sys);
    const Report report = Print(choice, c.saved);
    EXPECT_EQ(report.text, c.text);
    EXPECT_EQ(report.result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    FakedSystem, PortReport,
    testing::Values(
        ReportCase{"SavedCardAnswers",
                   [](FakeSystemCalls& sys) {
                       User(sys);
                       // The third argument is the descriptor that opening the device yields; a
                       // negative value is an open error instead, as
                       // TouchesNoPortWhenNoneIsReached uses. These descriptors appear in the
                       // recorded ioctl calls.
                       sys.AddLinuxPort(0, 0x378, 6);
                       sys.AddLinuxPort(1, 0xD010, 7);
                       // Every data read returns 0xAA, the value the test writes, so every ppdev
                       // port answers. The cases that read 0xFF get no answer.
                       sys.readValues[PPRDATA] = 0xAA;
                   },
                   "0xD010",
                   std::string(kLegacyHeader) + kLegacyLines +
                       "0x0378  yes      legacy base, /dev/parport0  ppdev\n" + kLegacy03BC +
                       "0xD010  yes      /dev/parport1               ppdev\n"
                       "the panel would use 0xD010 (/dev/parport1), saved in config.ovm, and it answered the test\n",
                   0},
        ReportCase{"NothingSavedSharedPort",
                   [](FakeSystemCalls& sys) {
                       User(sys);
                       sys.AddLinuxPort(0, 0x378, 6);
                       // The exclusive claim on descriptor 6 fails with ENXIO, so the port is used
                       // beside the printer driver and the row says printing waits.
                       sys.exclusiveClaimErrors[6] = ENXIO;
                       sys.readValues[PPRDATA] = 0xAA;
                   },
                   "",
                   std::string(kLegacyHeader) + kLegacyLines +
                       "0x0378  yes      legacy base, /dev/parport0  ppdev beside the "
                       "printer driver (printing waits until Vellix ends)\n" +
                       kLegacy03BC +
                       "the panel would use 0x0378 (/dev/parport0), the default: config.ovm in "
                       "this directory is missing or empty\n",
                   0},
        ReportCase{"NoPortAnswers",
                   [](FakeSystemCalls& sys) {
                       User(sys);
                       sys.AddLinuxPort(1, 0xD010, 7);
                       // The saved text ends in a control byte, which the summary shows as '?' and
                       // matches no label. No port answers, so the status is 1.
                       sys.readValues[PPRDATA] = 0xFF;
                   },
                   "0xD010\x01",
                   "port    answers  origin         way\n" + kAllLegacyBesideCard +
                   "0xD010  no       /dev/parport1  ppdev\n"
                   "the panel would use 0x0378 (not reached), the default: config.ovm holds "
                   "\"0xD010?\", which is no candidate's label\n",
                   1},
        // A saved label that is a port's own, but that port did not answer: the panel takes the
        // default, and so must the report.
        ReportCase{"SavedPortDoesNotAnswer",
                   [](FakeSystemCalls& sys) {
                       User(sys);
                       sys.AddLinuxPort(1, 0xD010, 7);
                       // Here the saved label is a real candidate, but its port reads 0xFF, so the
                       // default is taken and the reason names the silent port.
                       sys.readValues[PPRDATA] = 0xFF;
                   },
                   "0xD010",
                   "port    answers  origin         way\n" + kAllLegacyBesideCard +
                   "0xD010  no       /dev/parport1  ppdev\n"
                   "the panel would use 0x0378 (not reached), the default: config.ovm names "
                   "0xD010, which did not answer the test\n",
                   1},
        // Nothing saved and no port at 0x378: the card, as the panel takes it at a first start.
        ReportCase{"OnlyACardAnswers",
                   [](FakeSystemCalls& sys) {
                       User(sys);
                       sys.AddLinuxPort(1, 0xD010, 7);
                       // The card answers while 0x378 is unreached, so with nothing saved the
                       // lowest answering port is chosen and the status is 0.
                       sys.readValues[PPRDATA] = 0xAA;
                   },
                   "",
                   "port    answers  origin         way\n" + kAllLegacyBesideCard +
                       "0xD010  yes      /dev/parport1  ppdev\n"
                       "the panel would use 0xD010 (/dev/parport1), the lowest port that answered, as "
                       "0x0378 did not: config.ovm in this directory is missing or empty\n",
                   0},
        ReportCase{"UsbPrinterOnly",
                   [](FakeSystemCalls& sys) {
                       User(sys);
                       // A USB printer gets a line of its own rather than a table row. With no
                       // parallel port known to the kernel, the simulated port is chosen.
                       sys.AddUsbPrinter("lp0");
                   },
                   "0x0378",
                   "port    answers  origin       way\n" +
                       Unreached({"0x0278", "0x0300", "0x0378", "0x03BC"}, 11) +
                   "/dev/usb/lp0 is a USB printer adapter: it has no registers that Vellix can "
                   "drive, only a parallel port card or an on-board port has\n"
                   "the panel would use the simulated port at 0x0378: no real port is reached "
                   "and the kernel knows no parallel port\n",
                   1}),
    [](const auto& info) { return info.param.name; });

TEST(PortReport, RunsThePanelsTestOnEachReachedPortInOrder)
{
    FakeSystemCalls sys;
    User(sys);
    sys.AddLinuxPort(0, 0x378, 6);
    sys.AddLinuxPort(1, 0xD010, 7);
    sys.readValues[PPRDATA] = 0xAA;
    sys.readValues[PPRCONTROL] = 0x0C;
    const io::BusChoice choice = io::ChooseBus(sys);
    // The survey's calls are dropped, so only what the report itself did is compared.
    sys.calls.clear();
    Print(choice, "");
    // Each port is read, tested and given back what it held: the report uses none of them.
    std::vector<std::string> expected;
    // For each descriptor in turn, the data and control registers are read to save them, the test
    // writes and reads the data back, and the saved data (0xAA) and control (0x0C) are written
    // back, ending with data direction 0.
    for (const char* fd : {"6", "7"})
        for (const char* call : {"PPRDATA", "PPRCONTROL", "PPWDATA 0xaa", "PPWCONTROL 0", "PPDATADIR 0", "PPRDATA",
                                 "PPWDATA 0xaa", "PPWCONTROL 0xc", "PPDATADIR 0"})
            expected.push_back(std::string("ioctl ") + fd + " " + call);
    EXPECT_EQ(sys.calls, expected);
}

// Direct I/O is a real port instruction, so a simulated port stands behind its route here.
class DirectStandIn : public io::Bus {
public:
    // Every access is forwarded to the simulated port.
    std::uint8_t In(std::uint16_t port) override { return m_port.In(port); }
    void Out(std::uint16_t port, std::uint8_t value) override { m_port.Out(port, value); }
    // An empty way, since the route rather than the bus names how a port is reached.
    std::string WayTo(std::uint16_t) const override { return {}; }

private:
    // Only 0x378 is simulated. The other routed bases read 0xFF in all three registers, which the
    // report shows as nothing answering.
    io::SimulatedPort m_port{{0x378}};
};

TEST(PortReport, DirectPortAnswersAndIsSaved)
{
    FakeSystemCalls sys;
    sys.identity = {0, 0, 0, 0, 0, 0};
    sys.AddLinuxPort(0, 0x378, 6);
    io::BusChoice choice = io::ChooseBus(sys);
    std::vector<std::unique_ptr<io::Bus>> ways;
    ways.push_back(std::make_unique<DirectStandIn>());
    std::vector<io::RoutingBus::Route> routes;
    for (std::uint16_t base : {0x278, 0x300, 0x378, 0x3BC})
        routes.push_back({base, ways.back().get()});
    // The bus that ChooseBus made is replaced, while the survey from the faked machine stays, so
    // 0x378 still shows /dev/parport0 and the kernel's claim.
    choice.bus = std::make_unique<io::RoutingBus>(std::move(ways), std::move(routes));

    const Report report = Print(choice, "0x0378");
    EXPECT_EQ(report.text,
              "port    answers  origin                      way\n"
              "0x0278  no       legacy base                 direct I/O, but nothing answers there (all three registers "
              "read 0xFF)\n"
              "0x0300  no       legacy base                 direct I/O, but nothing answers there (all three registers "
              "read 0xFF)\n"
              "0x0378  yes      legacy base, /dev/parport0  direct I/O, with the kernel's claim held (printing "
              "waits until Vellix ends)\n"
              "0x03BC  no       legacy base                 direct I/O, but nothing answers there (all three registers "
              "read 0xFF)\n"
              "the panel would use 0x0378 (direct I/O), saved in config.ovm, and it answered the test\n");
    EXPECT_EQ(report.result, 0);
}

TEST(PortReport, TouchesNoPortWhenNoneIsReached)
{
    FakeSystemCalls sys;
    User(sys);
    // Opening parport0 fails with EACCES while ioperm fails too. No way reaches the port, and the
    // fix offered is joining group lp.
    sys.AddLinuxPort(0, 0x378, -EACCES);
    const io::BusChoice choice = io::ChooseBus(sys);
    io::Bus& simulated = *choice.bus;
    // A value is put into the simulated port before the report runs. Reading the same value back
    // afterwards shows the report left the port untouched.
    simulated.Out(0x378, 0x5A);
    const Report report = Print(choice, "0x0378");
    EXPECT_EQ(report.result, 1);
    EXPECT_EQ(simulated.In(0x378), 0x5A);  // the simulated port was not probed either
    EXPECT_THAT(report.text, HasSubstr("0x0378  no       legacy base, /dev/parport0  not reached "
                                       "(ioperm: Operation not permitted; open: Permission "
                                       "denied); fix: join group lp\n"));
    EXPECT_THAT(report.text, HasSubstr("the panel would use the simulated port at 0x0378: no real "
                                       "port is reached\n"));
}

// --ports --json: the same report for scripts, each text a JSON string with its quotes escaped.
TEST(PortReportJson, TheRowsFactsAndThePanelsChoiceAsOneObject)
{
    FakeSystemCalls sys;
    User(sys);
    sys.AddLinuxPort(1, 0xD010, 7);
    sys.readValues[PPRDATA] = 0xFF;
    const io::BusChoice choice = io::ChooseBus(sys);
    std::FILE* out = std::tmpfile();
    const int result = cli::ReportPorts(out, choice, "0xD010\x01", {}, true);
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(out);
    EXPECT_EQ(result, 1);
    // rfind at position 0 checks that the text starts with the object and the first row.
    EXPECT_EQ(text.rfind("{\"ports\": [{\"port\": \"0x0278\", \"answers\": false, \"origin\": \"legacy base\", ", 0), 0u)
        << text;
    EXPECT_THAT(text, HasSubstr("{\"port\": \"0xD010\", \"answers\": false, \"origin\": \"/dev/parport1\", "
                                "\"way\": \"ppdev\"}], \"facts\": ["));
    EXPECT_THAT(text, HasSubstr("\"panel\": {\"port\": \"0x0378\", \"way\": \"not reached\", \"why\": \"the default: "
                                "config.ovm holds \\\"0xD010?\\\", which is no candidate's label\"}}\n"));
    // The only newline is the last character, so the whole object is one line.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
}

TEST(PortReportJson, TextIsEscapedAsJsonAsks)
{
    // Quotes and backslashes are escaped with a backslash.
    EXPECT_EQ(cli::JsonString("plain"), "\"plain\"");
    EXPECT_EQ(cli::JsonString("say \"hi\" \\ now"), "\"say \\\"hi\\\" \\\\ now\"");
    EXPECT_EQ(cli::JsonString(std::string("a\nb\tc\x01") + '\0'), "\"a\\nb\\tc\\u0001\\u0000\"");
}

}  // namespace

#endif
