// --record, --watch, --read, --write and --pulse of the real vellix-term on emulated PCs with the
// kernel's own port drivers: a recording runs while other processes change the lines, by direct
// I/O and by ppdev; what it holds, that sigrok-cli and GTKWave's vcd2fst open it, and what the
// emulated printer received.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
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

class QemuRecording : public GuestTest {};

// A pin's level changing at a time, as the file says it.
struct Edge {
    long long micros;
    std::string wire;
    bool high;
};

// The edges of a value change dump, in the file's order: a small reader of our own, beside the
// programs below, so that the test can say which edge is missing.
std::vector<Edge> Edges(const std::vector<std::string>& lines)
{
    std::map<std::string, std::string> names;
    std::map<std::string, char> levels;
    std::vector<Edge> edges;
    long long time = 0;
    bool definitions = true;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (definitions) {
            if (word == "$var") {
                std::string type, width, code, name;
                words >> type >> width >> code >> name;
                names[code] = name;
            } else if (word == "$enddefinitions") {
                definitions = false;
            }
            continue;
        }
        if (word.size() > 1 && word[0] == '#') {
            time = std::atoll(word.c_str() + 1) / 1000;  // the file's nanoseconds
        } else if (word.size() == 2 && (word[0] == '0' || word[0] == '1') && names.count(word.substr(1))) {
            const std::string code = word.substr(1);
            if (levels.count(code) && levels[code] != word[0])
                edges.push_back({time, names[code], word[0] == '1'});
            levels[code] = word[0];
        }
    }
    return edges;
}

std::vector<Edge> Of(const std::vector<Edge>& edges, const std::string& wire)
{
    std::vector<Edge> found;
    for (const Edge& edge : edges)
        if (edge.wire == wire)
            found.push_back(edge);
    return found;
}

std::string Show(const std::vector<Edge>& edges)
{
    std::string text;
    for (const Edge& edge : edges)
        text += std::to_string(edge.micros) + " " + edge.wire + (edge.high ? " rose\n" : " fell\n");
    return text;
}

bool Installed(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command)
{
    std::string output;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            output += buf;
        if (::pclose(p) != 0)
            output += "[exit status not 0]";
    }
    return output;
}

// Programs that no one here wrote open the recording: sigrok-cli reads every wire (taking one
// sample of 100,000, as the recordings are seconds long at one sample a nanosecond) and
// vcd2fst converts it without a word. Says what each found; skips a tool that is missing.
void ClientsOpen(const std::vector<std::string>& vcd, const std::string& wire)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vellix-recording-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream file(dir / "recording.vcd");
        for (const std::string& line : vcd)
            file << line << "\n";
    }
    if (!Installed("sigrok-cli") || !Installed("vcd2fst")) {
        std::cout << "SKIPPED: sigrok-cli or vcd2fst not installed (bash scripts/deps.sh test installs them)\n";
    } else {
        const std::string csv = Output("sigrok-cli -I vcd:downsample=100000 -i '" + (dir / "recording.vcd").string() +
                                       "' -O csv");
        EXPECT_THAT(csv, HasSubstr("; Channels (18/18): nStrobe_pin1, D0_pin2,")) << csv.substr(0, 2000);
        // The channel's column in the rows: it must be 0 somewhere and 1 somewhere.
        std::istringstream rows(csv);
        std::string row;
        int column = -1;
        bool low = false, high = false;
        while (std::getline(rows, row)) {
            if (row.starts_with("; Channels")) {
                const std::string names = row.substr(row.find(": ") + 2);
                std::istringstream list(names);
                std::string name;
                for (int i = 0; std::getline(list, name, ','); ++i)
                    if (name.substr(name.find_first_not_of(' ')) == wire)
                        column = i;
            } else if (column >= 0 && !row.empty() && (row[0] == '0' || row[0] == '1')) {
                const char level = row[2 * static_cast<std::size_t>(column)];
                low = low || level == '0';
                high = high || level == '1';
            }
        }
        EXPECT_TRUE(column >= 0 && low && high) << "sigrok-cli does not see " << wire << " change";
        const std::string fst = Output("vcd2fst '" + (dir / "recording.vcd").string() + "' '" +
                                       (dir / "recording.fst").string() + "'");
        EXPECT_EQ(fst, "") << "vcd2fst complained";
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// Root records by direct I/O, which takes no claim; root writes by direct I/O and a user in
// group lp by ppdev, one process after another. The recording holds every change they made,
// the printer the two strobed bytes; then --watch sees a write as it happens.
TEST_F(QemuRecording, ByDirectIoHoldsWhatOtherProcessesWrote)
{
    GuestSetup setup;
    setup.runs = {
        GuestRun::Background({"--record", "-"}),                                          // 1
        GuestRun::Sleep(300),                                                             // 2
        GuestRun::Command({"--write", "data=0x41"}),                                      // 3
        GuestRun::Command({"--pulse", "control=0x0D", "--width", "20ms"}),                // 4
        GuestRun::CommandAs(kUser, {"--write", "data=0x55"}),                             // 5
        GuestRun::CommandAs(kUser, {"--pulse", "control=0x0D", "--width", "20ms"}),       // 6
        GuestRun::CommandAs(kUser, {"--write", "control=0x04"}),                          // 7
        GuestRun::Command({"--read"}),                                                    // 8
        GuestRun::Sleep(300),                                                             // 9
        GuestRun::Signal("INT"),                                                          // 10
        GuestRun::Background({"--watch"}),                                               // 11
        GuestRun::Command({"--write", "data=0x0F"}),                                      // 12
        GuestRun::Sleep(300),                                                             // 13
        GuestRun::Signal("TERM"),                                                         // 14
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(11, 280s)) << guest.Diagnosis();
    const RunReport recording = guest.Run(1);
    EXPECT_EQ(recording.exitCode, 0);
    EXPECT_THAT(recording.err, Contains(HasSubstr("recording 0x0378 through direct I/O")));
    EXPECT_THAT(recording.err, Contains(HasSubstr("stopped: ")));
    for (int run : {3, 4, 5, 6, 7, 8})
        EXPECT_EQ(guest.Run(run).exitCode, 0) << "run " << run << ":\n"
                                             << ::testing::PrintToString(guest.Run(run).err);
    EXPECT_THAT(guest.Run(5).err, Contains(HasSubstr("/dev/parport0"))) << "the user's way is ppdev";
    EXPECT_THAT(guest.Run(8).out, Contains(HasSubstr("data=0x55 ")));
    EXPECT_THAT(guest.Run(4).out, Contains(HasSubstr("control 0x")));

    const std::vector<Edge> edges = Edges(recording.out);
    ASSERT_FALSE(edges.empty()) << "no change recorded:\n" << ::testing::PrintToString(recording.out);
    // From what the machine left (0x04) to 0x41, then 0x55: D0 and D6 rise, then D4, and D2 falls
    // and rises again.
    EXPECT_EQ(Of(edges, "D0_pin2").size(), 1u) << Show(edges);
    ASSERT_EQ(Of(edges, "D6_pin8").size(), 1u) << Show(edges);
    EXPECT_EQ(Of(edges, "D4_pin6").size(), 1u) << Show(edges);
    ASSERT_FALSE(Of(edges, "D2_pin4").empty()) << Show(edges);
    EXPECT_TRUE(Of(edges, "D2_pin4").back().high);
    EXPECT_LT(Of(edges, "D6_pin8")[0].micros, Of(edges, "D2_pin4").back().micros);
    // Two strobes, each at least about the 20 ms asked for (longer where the recorder was held
    // up in the emulator, which its gaps say), the second after the second byte. The emulator
    // can hold the recorder up for several milliseconds when the host is busy: a pulse much
    // shorter than that may fall into a marked gap, which the sampler's own tests cover.
    const std::vector<Edge> strobe = Of(edges, "nStrobe_pin1");
    ASSERT_EQ(strobe.size(), 4u) << Show(edges);
    for (std::size_t i = 0; i < 4; i += 2) {
        EXPECT_FALSE(strobe[i].high);
        EXPECT_TRUE(strobe[i + 1].high);
        EXPECT_GE(strobe[i + 1].micros - strobe[i].micros, 15000) << Show(strobe);
        EXPECT_LT(strobe[i + 1].micros - strobe[i].micros, 1000000) << Show(strobe);
    }
    EXPECT_GT(strobe[2].micros, Of(edges, "D2_pin4").back().micros);
    // control=0x04 releases SelectIn, which the port inverts: pin 17 rises.
    EXPECT_FALSE(Of(edges, "nSelectIn_pin17").empty()) << Show(edges);
    EXPECT_EQ(Of(edges, "nSelectIn_pin17").back().high, true);

    ClientsOpen(recording.out, "D6_pin8");
    EXPECT_EQ(guest.PrinterBytes(), "AU");

    ASSERT_TRUE(guest.WaitForRun(11, 120s)) << guest.Diagnosis();
    const RunReport watch = guest.Run(11);
    EXPECT_EQ(watch.exitCode, 0);
    EXPECT_THAT(watch.out, Contains(HasSubstr("data 0x55 -> 0x0F  D1_pin3 rose, D3_pin5 rose, D4_pin6 fell, "
                                              "D6_pin8 fell")));
    EndGuest(guest);
}

// On the kernel's own driver, SIGTERM to root's pulse by direct I/O and SIGINT to a user's pulse
// through ppdev, each in the middle of a minute-long pulse: the register has back what was there
// at once, and each status says which signal ended it. Then, on this one-processor guest, a short
// recording without --rate leaves another program room to write, and holds what it wrote.
TEST_F(QemuRecording, APulseCutByASignalIsWrittenBackAndARecordingLeavesRoomForAWrite)
{
    GuestSetup setup;
    setup.runs = {
        GuestRun::Command({"--read"}),                                                  // 1
        GuestRun::Background({"--pulse", "control=0x0E", "--width", "60s"}),            // 2
        GuestRun::Sleep(500),                                                           // 3
        GuestRun::Signal("TERM"),                                                       // 4
        GuestRun::Command({"--read"}),                                                  // 5
        GuestRun::Background({"--pulse", "control=0x0E", "--width", "60s"}, kUser),     // 6
        GuestRun::Sleep(500),                                                           // 7
        GuestRun::Signal("INT"),                                                        // 8
        GuestRun::Command({"--read"}),                                                  // 9
        GuestRun::Background({"--record", "-", "--for", "900ms"}),                     // 10
        GuestRun::Command({"--write", "data=0x41"}),                                    // 11
        GuestRun::Sleep(1500),                                                          // 12
        GuestRun::Signal("INT"),                                                        // 13
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForPowerOff(280s)) << guest.Diagnosis();
    ASSERT_FALSE(guest.Run(1).out.empty()) << guest.Diagnosis();
    const std::string before = guest.Run(1).out.front();
    EXPECT_EQ(guest.Run(2).exitCode, 128 + 15) << ::testing::PrintToString(guest.Run(2).err);
    EXPECT_THAT(guest.Run(2).err, Contains(HasSubstr("stopped by SIGTERM: control 0x")));
    EXPECT_THAT(guest.Run(5).out, Contains(before)) << "root's pulse by direct I/O was not written back";
    EXPECT_EQ(guest.Run(6).exitCode, 128 + 2) << ::testing::PrintToString(guest.Run(6).err);
    EXPECT_THAT(guest.Run(6).err, Contains(HasSubstr("/dev/parport0"))) << "the user's way is ppdev";
    EXPECT_THAT(guest.Run(6).err, Contains(HasSubstr("stopped by SIGINT: control 0x")));
    EXPECT_THAT(guest.Run(9).out, Contains(before)) << "the user's pulse through ppdev was not written back";

    const RunReport recording = guest.Run(10);
    EXPECT_EQ(recording.exitCode, 0) << ::testing::PrintToString(recording.err);
    EXPECT_EQ(guest.Run(11).exitCode, 0);
    const std::vector<Edge> edges = Edges(recording.out);
    EXPECT_FALSE(Of(edges, "D6_pin8").empty()) << "the write did not land in the recording:\n"
                                                << ::testing::PrintToString(recording.err) << Show(edges);
    EXPECT_THAT(guest.Reports("error"), IsEmpty());
    if (HasFailure())
        std::cout << guest.Diagnosis();
}

// A user in group lp records through ppdev while the printer driver is loaded: the claim is
// shared, and a print job that waits for the port is let in (the kernel's yield). The printer
// gets the whole job, the recording marks the time the port was lent, and what root wrote and
// strobed by direct I/O meanwhile is in it: the data lines, and the printer's answer to the
// strobe on the status lines (the control lines through ppdev are the kernel's own copy, which
// a direct write does not change).
TEST_F(QemuRecording, ThroughPpdevLetsAPrintJobInAndMarksTheGap)
{
    GuestSetup setup;
    setup.lp = true;
    setup.runs = {
        GuestRun::Background({"--record", "-"}, kUser),  // 1
        GuestRun::Sleep(500),                           // 2
        GuestRun::Print("JOB\n"),                       // 3
        GuestRun::Sleep(3000),                          // 4
        GuestRun::Command({"--write", "data=0x41"}),    // 5
        GuestRun::Command({"--pulse", "control=0x0D", "--width", "2ms"}),  // 6
        GuestRun::Sleep(500),                           // 7
        GuestRun::Signal("INT"),                        // 8
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(1, 280s)) << guest.Diagnosis();
    const RunReport recording = guest.Run(1);
    EXPECT_EQ(recording.exitCode, 0);
    EXPECT_THAT(recording.err, Contains(HasSubstr("recording 0x0378 through ppdev (/dev/parport0, beside the printer "
                                                  "driver)")));
    EXPECT_EQ(guest.Reports("printjob"), (std::vector<std::string>{"start", "done"}));
    EXPECT_EQ(guest.PrinterBytes(), "JOB\nA");
    EXPECT_EQ(guest.Run(6).exitCode, 0) << ::testing::PrintToString(guest.Run(6).err);
    std::string summary;
    for (const std::string& line : recording.err)
        if (line.find("stopped: ") != std::string::npos)
            summary = line;
    EXPECT_THAT(summary, Not(HasSubstr(" 0 of them lent to another program"))) << summary;
    EXPECT_THAT(summary, HasSubstr(" of them lent to another program")) << summary;

    const std::vector<Edge> edges = Edges(recording.out);
    EXPECT_FALSE(Of(edges, "gap").empty()) << Show(edges);
    // The job's last byte ('\n', 0x0A) is on the data lines after it, then root's 0x41.
    ASSERT_FALSE(Of(edges, "D6_pin8").empty()) << Show(edges);
    EXPECT_TRUE(Of(edges, "D6_pin8").back().high);
    ASSERT_FALSE(Of(edges, "D3_pin5").empty()) << Show(edges);
    EXPECT_LT(Of(edges, "D3_pin5").front().micros, Of(edges, "D6_pin8").back().micros);
    // The printer took root's strobed 0x41: it acknowledged after the data lines were set.
    ASSERT_FALSE(Of(edges, "nAck_pin10").empty()) << Show(edges);
    EXPECT_GT(Of(edges, "nAck_pin10").back().micros, Of(edges, "D6_pin8").back().micros) << Show(edges);
    ClientsOpen(recording.out, "D6_pin8");
    EndGuest(guest);
}

// A user in group lp, without the printer driver, records through ppdev while the same user's
// --write and --pulse try the port. The recorder's claim is shared (no PPEXCL), so theirs are not
// refused outright; ppdev offers no way to hand the port to a program that does not wait in a
// claim, and a claim that waits would hold back every ppdev call on the machine, the recorder's
// too. So they look until the port is free, give up after their 2 s, exit 2 and name the
// holder, and the recording goes on without being held up by them.
TEST_F(QemuRecording, WritersBesideAUsersRecordingWaitTheirTurnAndNameTheHolder)
{
    GuestSetup setup;
    setup.uid = kUser;
    setup.runs = {
        GuestRun::Background({"--record", "-"}),                            // 1
        GuestRun::Sleep(500),                                               // 2
        GuestRun::Command({"--write", "data=0x41"}),                        // 3
        GuestRun::Command({"--pulse", "control=0x0D", "--width", "20ms"}),  // 4
        GuestRun::Sleep(500),                                               // 5
        GuestRun::Signal("INT"),                                            // 6
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(1, 280s)) << guest.Diagnosis();
    for (int run : {3, 4}) {
        EXPECT_EQ(guest.Run(run).exitCode, 2) << "run " << run;
        EXPECT_THAT(guest.Run(run).err, Contains(HasSubstr("shared claim: busy: ppdev0 (another program, through "
                                                           "ppdev) held the port for 2 s")))
            << ::testing::PrintToString(guest.Run(run).err);
    }
    const RunReport recording = guest.Run(1);
    EXPECT_EQ(recording.exitCode, 0) << ::testing::PrintToString(recording.err);
    std::string summary;
    for (const std::string& line : recording.err)
        if (line.find("stopped: ") != std::string::npos)
            summary = line;
    // Four seconds of writers trying: a claim of theirs that waited would show as a gap of 2 s.
    EXPECT_THAT(summary, Not(testing::ContainsRegex("longest gap [0-9.]+ s "))) << summary;
    EXPECT_TRUE(Of(Edges(recording.out), "D6_pin8").empty()) << "nothing was written";
    EndGuest(guest);
}

// A recording triggered on the strobe holds the strobed byte and the printer's acknowledge after
// it, and --pre the data set up before the strobe; nothing from before that.
TEST_F(QemuRecording, TriggeredOnTheStrobeKeepsTheByteBeforeAndTheAcknowledgeAfter)
{
    GuestSetup setup;
    setup.runs = {
        GuestRun::Command({"--write", "data=0x04"}),                                       // 1
        GuestRun::Background({"--record", "-", "--trigger", "Strobe=fall", "--pre", "3s"}),  // 2
        GuestRun::Sleep(300),                                                              // 3
        GuestRun::Command({"--write", "data=0x41"}),                                       // 4
        // Long enough to outlast the hold-ups of an emulator on a busy host.
        GuestRun::Command({"--pulse", "control=0x0D", "--width", "300ms"}),                // 5
        GuestRun::Sleep(300),                                                              // 6
        GuestRun::Signal("INT"),                                                           // 7
    };
    Guest guest(GuestImage::Get(), setup);
    ASSERT_TRUE(guest.WaitForRun(2, 280s)) << guest.Diagnosis();
    const RunReport recording = guest.Run(2);
    EXPECT_EQ(recording.exitCode, 0);
    std::string summary;
    for (const std::string& line : recording.err)
        if (line.find("stopped: ") != std::string::npos)
            summary = line;
    EXPECT_THAT(summary, HasSubstr("; triggered at ")) << summary;
    const std::vector<Edge> edges = Edges(recording.out);
    const std::vector<Edge> strobe = Of(edges, "nStrobe_pin1");
    ASSERT_FALSE(strobe.empty()) << Show(edges);
    EXPECT_FALSE(strobe[0].high);
    // The byte 0x41 set up before the strobe: D6 rose, within the --pre kept.
    ASSERT_EQ(Of(edges, "D6_pin8").size(), 1u) << Show(edges);
    EXPECT_LT(Of(edges, "D6_pin8")[0].micros, strobe[0].micros);
    // The printer's acknowledge after the strobe.
    ASSERT_FALSE(Of(edges, "nAck_pin10").empty()) << Show(edges);
    EXPECT_GT(Of(edges, "nAck_pin10").back().micros, strobe[0].micros) << Show(edges);
    EXPECT_EQ(guest.PrinterBytes(), "A");
    EndGuest(guest, InitErrors::Unchecked);
}

}  // namespace
