// The signal commands in-process, on a faked machine whose real ports are simulated ones with
// every access logged: which port each works on, what it reads and writes (never anything for
// --read, --record, --watch), what it says, and how it fails.
#include "cli/run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>
#include <cstdio>
#include <linux/ppdev.h>
#include <string>
#include <vector>

#include "fake_system_calls.h"
#include "io/candidate_ports.h"
#include "io/recording_bus.h"
#include "io/register_map.h"
#include "io/simulated_port.h"
#include "io/waveform_inputs.h"
#include "support/temp_dir.h"
#include "support/file_contents.h"

namespace {

using namespace std::chrono_literals;
using io::Access;
using Kind = io::Access::Kind;

using testsupport::Contents;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The simulated machine with something to do at an access: a signal that arrives mid-command.
class HookedBus : public io::Bus {
public:
    explicit HookedBus(io::Bus& inner) : m_inner(inner) {}
    std::function<void(const Access&)> at;

    std::uint8_t In(std::uint16_t port) override
    {
        const std::uint8_t value = m_inner.In(port);
        if (at)
            at({Kind::Read, port, value});
        return value;
    }
    void Out(std::uint16_t port, std::uint8_t value) override
    {
        m_inner.Out(port, value);
        if (at)
            at({Kind::Write, port, value});
    }
    std::string WayTo(std::uint16_t base) const override { return m_inner.WayTo(base); }
    bool Yield(std::uint16_t base) override { return m_inner.Yield(base); }

private:
    io::Bus& m_inner;
};

class SignalCommands : public testing::Test {
protected:
    ~SignalCommands() override
    {
        std::fclose(m_out);
        std::fclose(m_err);
    }

    // The machine's real ports: simulated ones at these bases, reached by direct I/O; the other
    // legacy bases are refused by ioperm.
    void Machine(std::vector<std::uint16_t> realBases)
    {
        m_sim = io::SimulatedPort(realBases.empty() ? std::vector<std::uint16_t>{0x378} : realBases);
        m_realBases = std::move(realBases);
    }

    int Start(std::vector<const char*> args)
    {
        const std::vector<std::uint16_t> realBases = m_realBases;
        m_log.Clear();
        std::fclose(m_out);
        std::fclose(m_err);
        m_out = std::tmpfile();
        m_err = std::tmpfile();
        args.insert(args.begin(), "vellix-term");
        const cli::Program program{"vellix-term",
                                   [&]() -> io::BusChoice {
                                       ADD_FAILURE() << "the panel's bus was chosen";
                                       return {};
                                   },
                                   [&] {
                                       ADD_FAILURE() << "the panel ran";
                                       return 1;
                                   },
                                   [&, realBases](const io::ChooseOptions& options) {
                                       m_chosen.push_back(options.use);
                                       m_readsOnly = options.readsOnly;
                                       if (options.simulated) {
                                           m_simulatedChosen = true;
                                           io::BusChoice choice;
                                           choice.bus = std::make_unique<io::SimulatedPort>();
                                           return choice;
                                       }
                                       if (options.whilePrivileged)
                                           options.whilePrivileged(m_sys);
                                       io::BusChoice choice;
                                       for (std::uint16_t base : io::CandidateBases(realBases)) {
                                           // Granted by ioperm although nothing is there: it reads 0xFF.
                                           const bool empty = std::count(m_emptyBases.begin(), m_emptyBases.end(), base) != 0;
                                           const bool real = empty || std::count(realBases.begin(), realBases.end(), base) != 0;
                                           io::SurveyedPort port;
                                           port.base = base;
                                           port.label = io::PortLabel(base);
                                           port.legacy = io::IsLegacyBase(base);
                                           port.way = real ? io::Way::Direct : io::Way::None;
                                           port.floating = empty;
                                           if (!real) {
                                               port.reason = "ioperm: Operation not permitted";
                                               port.fix = "run as root or grant cap_sys_rawio";
                                           }
                                           choice.survey.ports.push_back(port);
                                       }
                                       if (options.claimOnly)
                                           m_picked = options.claimOnly(choice.survey);
                                       choice.messages = {"what the survey found"};
                                       choice.warnings = m_warnings;
                                       choice.messages.insert(choice.messages.end(), m_warnings.begin(), m_warnings.end());
                                       // Through the log, not a copy of it: a RecordingBus given a RecordingBus would copy it.
                                       choice.bus = std::make_unique<io::RecordingBus>(static_cast<io::Bus&>(m_log));
                                       return choice;
                                   }};
        const int status = cli::Run(program, static_cast<int>(args.size()), args.data(), m_out, m_err);
        out = Contents(m_out);
        err = Contents(m_err);
        return status;
    }

    std::vector<Access> Writes() const
    {
        std::vector<Access> writes;
        for (const Access& access : m_log.Log())
            if (access.kind == Kind::Write)
                writes.push_back(access);
        return writes;
    }

    testsupport::TempWorkDir dir;
    io::SimulatedPort m_sim{{0x378}};
    std::vector<std::uint16_t> m_realBases{0x378};
    std::vector<std::uint16_t> m_emptyBases;  // reached by direct I/O, but no port is there
    HookedBus m_hooked{m_sim};
    io::RecordingBus m_log{m_hooked};
    iotest::FakeSystemCalls m_sys;
    std::vector<io::Use> m_chosen;
    bool m_readsOnly = false;  // the command asked for direct reads of a card's base too
    bool m_simulatedChosen = false;  // the simulated port was asked for, so privileges were given up
    std::optional<std::uint16_t> m_picked;  // the one port the command asked to be claimed
    std::vector<std::string> m_warnings;    // what the survey's claims did, as ChooseBus says it
    std::FILE* m_out = std::tmpfile();
    std::FILE* m_err = std::tmpfile();
    std::string out, err;
};

TEST_F(SignalCommands, ReadSaysTheThreeRegistersAndWritesNothing)
{
    m_sim.Out(0x378, 0x41);
    m_log.Clear();
    EXPECT_EQ(Start({"--read", "--port", "0x0378"}), 0);
    // D0 high: the loopback plug raises nError (pin 15).
    EXPECT_EQ(out, "data=0x41 status=0xFF control=0xCC\n");
    EXPECT_EQ(m_chosen, std::vector<io::Use>{io::Use::Signals});
    // Once to see that something answers there, once for the answer.
    EXPECT_EQ(m_log.Log(), (std::vector<Access>{{Kind::Read, 0x378, 0x41}, {Kind::Read, 0x379, 0xFF},
                                                 {Kind::Read, 0x37A, 0xCC}, {Kind::Read, 0x378, 0x41},
                                                 {Kind::Read, 0x379, 0xFF}, {Kind::Read, 0x37A, 0xCC}}));
    EXPECT_EQ(err, "");
}

TEST_F(SignalCommands, WithoutPortTheSavedOneIfReachedElseTheLowestReached)
{
    struct Case {
        const char* saved;  // config.ovm, nullptr for none
        std::uint16_t used;
    };
    for (const Case& c : {Case{nullptr, 0x278}, Case{"0x0378", 0x378}, Case{"0x0378\n", 0x378}, Case{"0x0300", 0x278},
                          Case{"0x03BC", 0x278}}) {
        std::filesystem::remove(dir.File("config.ovm"));
        if (c.saved != nullptr)
            testsupport::WriteFile(dir.File("config.ovm"), c.saved);
        Machine({0x278, 0x378});
        EXPECT_EQ(Start({"--read"}), 0) << err;
        ASSERT_FALSE(m_log.Log().empty());
        EXPECT_EQ(m_log.Log().front().port, c.used) << (c.saved ? c.saved : "nothing saved");
        EXPECT_TRUE(Writes().empty()) << "no write probe";
    }
}

// Root is granted every legacy base, whether a port is there or not: one with nothing behind it
// reads 0xFF in every register and is passed over, by reading alone.
TEST_F(SignalCommands, WithoutPortABaseThatReadsAsNothingIsPassedOver)
{
    m_emptyBases = {0x278, 0x3BC};
    testsupport::WriteFile(dir.File("config.ovm"), "0x03BC");
    EXPECT_EQ(Start({"--record", "r.vcd", "--for", "1ms"}), 0) << err;
    EXPECT_TRUE(Has(err, "recording 0x0378 through direct I/O, the lowest port that answers (config.ovm names 0x03BC, "
                         "which reads 0xFF in every register), to r.vcd"))
        << err;
    EXPECT_TRUE(Writes().empty());

    Machine({});
    EXPECT_EQ(Start({"--read"}), 2);
    EXPECT_EQ(err, "vellix-term: what the survey found\nvellix-term: no port answers: the ports reached (0x0278, 0x03BC) read 0xFF in every register, as "
                   "an address with nothing behind it does; --port names one all the same\n");
    EXPECT_EQ(Start({"--read", "--port", "0x0278"}), 2);
    EXPECT_EQ(err, "vellix-term: cannot read 0x0278: nothing answers there (all three registers read 0xFF, as an "
                   "address with nothing behind it does); --force goes on all the same\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Start({"--read", "--port", "0x0278", "--force"}), 0);
    EXPECT_EQ(out, "data=0xFF status=0xFF control=0xFF\n");
}

// Where nothing answers, every command stops before it writes, unless --force. A data byte is
// read back where the data lines are driven (TriState clear); where control reads 0xFF, as
// nothing there does, they are not, and nothing is compared.
TEST_F(SignalCommands, NothingThereStopsEveryCommandAndAWriteIsReadBack)
{
    m_emptyBases = {0x278};
    for (std::vector<const char*> args : {std::vector<const char*>{"--write", "data=0x55"},
                                          {"--pulse", "data=1", "--width", "1ms"}, {"--watch", "--for", "1ms"},
                                          {"--record", "r.vcd", "--for", "1ms"}}) {
        args.insert(args.end(), {"--port", "0x0278"});
        EXPECT_EQ(Start(args), 2) << args[0];
        EXPECT_TRUE(Has(err, "0x0278: nothing answers there")) << err;
        EXPECT_TRUE(Writes().empty()) << args[0];
    }
    EXPECT_EQ(Start({"--write", "data=0x55", "--port", "0x0278", "--force"}), 0) << err;
    EXPECT_EQ(Writes(), (std::vector<Access>{{Kind::Write, 0x278, 0x55}}));
    EXPECT_EQ(Start({"--write", "data=0x55", "--port", "0x0378"}), 0) << err;
    EXPECT_EQ(err, "");
    const std::vector<Access> log = m_log.Log();
    EXPECT_EQ(std::vector<Access>(log.end() - 3, log.end()),
              (std::vector<Access>{{Kind::Write, 0x378, 0x55}, {Kind::Read, 0x37A, 0xCC}, {Kind::Read, 0x378, 0x55}}))
        << "read back after the write";
}

// A command that works says nothing of the start, unless asked; what a claim did to the lines,
// or why no port can be used, is always said. Only the port asked for is claimed.
TEST_F(SignalCommands, TheStartIsQuietUnlessAskedOrSomethingIsWrong)
{
    EXPECT_EQ(Start({"--read", "--port", "0x0378"}), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(m_picked, 0x378);
    EXPECT_EQ(Start({"--read", "-v"}), 0);
    EXPECT_EQ(err, "vellix-term: what the survey found\n");
    m_warnings = {"claiming /dev/parport0 may have set its lines"};
    EXPECT_EQ(Start({"--write", "data=1"}), 0);
    EXPECT_EQ(err, "vellix-term: claiming /dev/parport0 may have set its lines\n");
    m_warnings.clear();
    EXPECT_EQ(Start({"--read", "--port", "0x0300"}), 2);
    EXPECT_EQ(err, "vellix-term: what the survey found\nvellix-term: cannot read 0x0300: not reached (ioperm: "
                   "Operation not permitted); fix: run as root or grant cap_sys_rawio\n");
}

TEST_F(SignalCommands, APortThatIsNotReachedIsRefusedWithTheSurveysReasonAndFix)
{
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--read", "--port", "0x0278"},
         "vellix-term: cannot read 0x0278: not reached (ioperm: Operation not permitted); fix: run as root or grant "
         "cap_sys_rawio\n"},
        {{"--write", "data=1", "--port", "0xD010"},
         "vellix-term: cannot reach a port at 0xD010: only 0x0378 can be reached\n"},
        {{"--record", "r.vcd", "--port", "0x03BC"},
         "vellix-term: cannot record 0x03BC: not reached (ioperm: Operation not permitted); fix: run as root or grant "
         "cap_sys_rawio\n"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(Start(args), 2) << args[0];
        EXPECT_EQ(err, "vellix-term: what the survey found\n" + message) << "the start-up lines say why";
        EXPECT_EQ(out, "");
        EXPECT_TRUE(m_log.Log().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("r.vcd")));
}

TEST_F(SignalCommands, NoRealPortMeansNoneToWorkOnUnlessTheSimulatedOneIsNamed)
{
    Machine({});
    EXPECT_EQ(Start({"--watch"}), 2);
    EXPECT_EQ(err, "vellix-term: what the survey found\nvellix-term: no real port is reached, so there is none to watch (the lines above say why and what "
                   "to do); --port simulated watches the built-in simulated port\n");
    EXPECT_TRUE(m_log.Log().empty());

    m_chosen.clear();
    EXPECT_EQ(Start({"--read", "--port", "simulated"}), 0);
    EXPECT_EQ(out, "data=0x00 status=0xF7 control=0xCC\n");
    EXPECT_EQ(m_chosen, std::vector<io::Use>{io::Use::Signals});
    EXPECT_TRUE(m_simulatedChosen) << "the simulated port is chosen too, so that the privileges go";
    EXPECT_TRUE(m_log.Log().empty()) << "the real ports are left alone";
}

TEST_F(SignalCommands, WritesGoOutInTheOrderGiven)
{
    EXPECT_EQ(Start({"--write", "control=0x04", "--write", "data=0x41", "--write", "data=0"}), 0);
    EXPECT_EQ(Writes(), (std::vector<Access>{{Kind::Write, 0x37A, 0x04}, {Kind::Write, 0x378, 0x41},
                                             {Kind::Write, 0x378, 0x00}}));
    EXPECT_EQ(out, "");
}

TEST_F(SignalCommands, APulseWritesWaitsAndWritesBackWhatWasThere)
{
    m_sim.Out(0x37A, 0x0C);
    m_log.Clear();
    EXPECT_EQ(Start({"--pulse", "control=0x0D", "--width", "1ms", "--port", "0x0378"}), 0);
    EXPECT_EQ(m_log.Log(), (std::vector<Access>{{Kind::Read, 0x378, 0x00}, {Kind::Read, 0x379, 0xF7},
                                                 {Kind::Read, 0x37A, 0xCC}, {Kind::Read, 0x37A, 0xCC},
                                                 {Kind::Write, 0x37A, 0x0D}, {Kind::Write, 0x37A, 0xCC}}));
    EXPECT_EQ(out.rfind("control 0xCC -> 0x0D -> 0xCC: ", 0), 0u) << out;
    EXPECT_TRUE(Has(out, " us (between ")) << out;
    EXPECT_EQ(m_sys.FirstCall("realtime"), 0u) << "a pulse sleeps: real-time scheduling is asked for";
}

// A first write that takes far longer than the pulse, as one through ppdev may: the pulse is
// still at least as wide as asked, counted from the end of that write.
TEST_F(SignalCommands, APulseIsNeverShorterThanAskedWhenTheFirstWriteIsSlow)
{
    for (const auto& [slowWrite, width] : {std::pair{30ms, "5ms"}, std::pair{2ms, "500us"}}) {
        m_hooked.at = [&, slow = slowWrite, first = true](const Access& access) mutable {
            if (access.kind == Kind::Write && first) {
                first = false;
                std::this_thread::sleep_for(slow);
            }
        };
        EXPECT_EQ(Start({"--pulse", "data=0x01", "--width", width, "--port", "0x0378"}), 0) << err;
        m_hooked.at = nullptr;
        const std::size_t between = out.find("(between ");
        ASSERT_NE(between, std::string::npos) << out;
        const double shortest = std::stod(out.substr(between + 9));
        EXPECT_GE(shortest, width == std::string("5ms") ? 5000.0 : 500.0) << out;
        EXPECT_EQ(err.find("shorter"), std::string::npos) << err;
    }
}

// Ctrl+C, SIGTERM or a closed terminal in the middle of a pulse: the register gets back what was
// there, at once, and the status is the one the shell gives a program that signal ended.
TEST_F(SignalCommands, AStoppingSignalDuringAPulseWritesBackWhatWasThereAndEndsWithItsStatus)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const Kind arrivesAfter : {Kind::Read, Kind::Write}) {
            const std::string name = std::string("SIG") + sigabbrev_np(signal);
            SCOPED_TRACE(name + (arrivesAfter == Kind::Read ? " before the write" : " during the pulse"));
            m_sim.Out(0x37A, 0x0C);
            bool raised = false;
            // --force: no look at the port before the pulse's own read of the register.
            m_hooked.at = [&](const Access& access) {
                if (access.kind == arrivesAfter && !raised) {
                    raised = true;
                    std::raise(signal);
                }
            };
            const auto started = std::chrono::steady_clock::now();
            EXPECT_EQ(Start({"--pulse", "control=0x0E", "--width", "60s", "--port", "0x0378", "--force"}), 128 + signal);
            m_hooked.at = nullptr;
            EXPECT_LT(std::chrono::steady_clock::now() - started, 30s) << "the pulse was not cut short";
            EXPECT_EQ(m_sim.In(0x37A), 0xCC);
            EXPECT_EQ(out, "");
            if (arrivesAfter == Kind::Read) {
                EXPECT_TRUE(Writes().empty());
                EXPECT_EQ(err, "vellix-term: stopped by " + name + " before control was written\n");
            } else {
                EXPECT_EQ(Writes(), (std::vector<Access>{{Kind::Write, 0x37A, 0x0E}, {Kind::Write, 0x37A, 0xCC}}));
                EXPECT_EQ(err.rfind("vellix-term: stopped by " + name + ": control 0xCC written back after ", 0), 0u)
                    << err;
            }
        }
    }
    // The handlers are gone with the pulse: what the program had before is back.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(SignalCommands, ARecordingIsAValueChangeDumpWrittenWithoutAWordToThePort)
{
    EXPECT_EQ(Start({"--record", "r.vcd", "--for", "20ms"}), 0) << err;
    const std::string vcd = testsupport::ReadFile(dir.File("r.vcd"));
    EXPECT_TRUE(Has(vcd, "$var wire 1 J nAck_pin10 $end")) << vcd;
    EXPECT_TRUE(Has(vcd, "$comment\n\tport 0x0378 through direct I/O, the lowest port that answers, sampled as fast as the "
                         "way to it allows\n$end"))
        << vcd;
    // The last timestamp is the first sample at or after the duration.
    const std::size_t last = vcd.rfind('#');
    ASSERT_NE(last, std::string::npos);
    EXPECT_GE(std::stol(vcd.substr(last + 1)), 20000) << vcd.substr(last);
    EXPECT_TRUE(Writes().empty());
    EXPECT_FALSE(m_log.Log().empty());
    EXPECT_TRUE(Has(err, "vellix-term: recording 0x0378 through direct I/O, the lowest port that answers, to r.vcd (VCD), as "
                         "fast as the way to it allows, for 20.00 ms\n"))
        << err;
    EXPECT_TRUE(Has(err, " samples, 0 changes, ")) << err;
}

// Real-time scheduling only for a loop that sleeps: one that samples without a pause, however
// short, would keep the program it watches from running on a machine with one processor. The
// help's boundary, --rate 1000, sleeps.
TEST_F(SignalCommands, RealTimeSchedulingOnlyForARecorderThatSleeps)
{
    struct Case {
        std::vector<const char*> args;
        bool asked;
    };
    const Case cases[] = {
        {{"--record", "r.csv", "--for", "5ms", "--rate", "1000"}, true},
        {{"--record", "r.csv", "--for", "5ms", "--rate", "999"}, true},
        {{"--record", "r.csv", "--for", "5ms", "--rate", "1001"}, false},
        {{"--record", "r.csv", "--for", "5ms"}, false},
        {{"--watch", "--for", "5ms"}, false},
        {{"--pulse", "data=1", "--width", "1ms"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[c.args.size() - 1]);
        m_sys.calls.clear();
        EXPECT_EQ(Start(c.args), 0) << err;
        EXPECT_EQ(m_sys.FirstCall("realtime") < m_sys.calls.size(), c.asked);
        if (!c.asked) {
            EXPECT_TRUE(Has(err, "vellix-term: real-time scheduling not asked for: a sampler that never pauses would "
                                 "keep other programs, the one it watches among them, from the processor (with --rate "
                                 "1000 or slower it pauses); memory locked\n"))
                << err;
        }
    }
    m_sys.calls.clear();
    m_sys.realtimeError = EPERM;
    m_sys.lockError = EPERM;
    EXPECT_EQ(Start({"--record", "r.csv", "--rate", "1000", "--for", "5ms"}), 0);
    EXPECT_TRUE(Has(err, "vellix-term: real-time scheduling refused (Operation not permitted): other programs may "
                         "take the processor and leave gaps; memory not locked (Operation not permitted)\n"))
        << err;
}

TEST_F(SignalCommands, ARecordingGoesToStandardOutputAsCsvOrVcd)
{
    EXPECT_EQ(Start({"--record", "-", "--for", "2ms", "--port", "simulated"}), 0);
    EXPECT_EQ(out.rfind("$date\n", 0), 0u);
    EXPECT_TRUE(Has(err, "to standard output (VCD)")) << err;
    EXPECT_EQ(Start({"--record", "r.csv", "--for", "2ms", "--port", "simulated"}), 0);
    EXPECT_EQ(testsupport::ReadFile(dir.File("r.csv")).rfind("time_us,data,status,control,unseen_us,lent,", 0), 0u);
}

// The recording file is opened by config.ovm's rules: in a shared directory, a link someone else
// planted is not followed and a file someone else owns is not emptied; the user's own are.
TEST_F(SignalCommands, TheRecordingFileFollowsNoLinkOfAnotherUserAndEmptiesNoFileOfTheirs)
{
    constexpr uid_t kSomeoneElse = 4242;
    if (::getuid() != 0)
        GTEST_SKIP() << "files of other users need root to make";
    struct Case {
        const char* name;
        bool linkIsTheirs;  // rec.vcd is a link to victim, else victim itself is recorded to
        bool fileIsTheirs;
        const char* refusal;  // nullptr: recorded
    };
    const Case cases[] = {
        {"their link to my file", true, false, "Is a symbolic link that another user owns"},
        {"their file", false, true, "Is a file that another user owns"},
        {"my link to my file", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.File("rec.vcd"));
        testsupport::WriteFile(dir.File("victim"), "to be kept");
        ASSERT_EQ(::chown(dir.File("victim").c_str(), c.fileIsTheirs ? kSomeoneElse : 0, 0), 0);
        const char* recorded = "victim";
        if (!c.fileIsTheirs) {
            std::filesystem::create_symlink("victim", dir.File("rec.vcd"));
            ASSERT_EQ(::lchown(dir.File("rec.vcd").c_str(), c.linkIsTheirs ? kSomeoneElse : 0, 0), 0);
            recorded = "rec.vcd";
        }
        const int status = Start({"--record", recorded, "--for", "1ms", "--port", "simulated"});
        if (c.refusal != nullptr) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(err, "vellix-term: cannot write " + std::string(recorded) + ": " + c.refusal + "\n");
            EXPECT_EQ(testsupport::ReadFile(dir.File("victim")), "to be kept");
        } else {
            EXPECT_EQ(status, 0) << err;
            EXPECT_EQ(testsupport::ReadFile(dir.File("victim")).rfind("$date\n", 0), 0u);
            EXPECT_TRUE(std::filesystem::is_symlink(dir.File("rec.vcd")));
        }
    }
}

TEST_F(SignalCommands, AFileThatCannotBeWrittenIsSaidAndNothingIsRecorded)
{
    std::filesystem::create_directory(dir.File("d"));
    EXPECT_EQ(Start({"--record", "d", "--port", "simulated"}), 1);
    EXPECT_EQ(err, "vellix-term: cannot write d: Is a directory\n");
}

// Lines by name at the pin's level: --set and --pulse work out the register byte with its
// inversions, the other bits as they were; --wait only reads, and ends at the event or at --for.
TEST_F(SignalCommands, LinesAreSetPulsedAndWaitedForByName)
{
    m_sim.Out(0x37A, 0x0C);
    m_sim.Out(0x378, 0x00);
    m_log.Clear();
    // Strobe is inverted: pin 1 low sets bit 0. D7 high sets bit 7 of data.
    EXPECT_EQ(Start({"--set", "pin1=0", "--set", "D7=1", "--port", "0x0378"}), 0) << err;
    EXPECT_EQ(Writes(), (std::vector<Access>{{Kind::Write, 0x37A, 0x0D}, {Kind::Write, 0x378, 0x80}}));
    EXPECT_EQ(Start({"--set", "nStrobe=1", "--port", "0x0378"}), 0) << err;
    EXPECT_EQ(Writes(), (std::vector<Access>{{Kind::Write, 0x37A, 0x0C}}));

    EXPECT_EQ(Start({"--pulse", "Strobe=0", "--width", "1ms", "--port", "0x0378"}), 0) << err;
    EXPECT_EQ(Writes(), (std::vector<Access>{{Kind::Write, 0x37A, 0x0D}, {Kind::Write, 0x37A, 0xCC}}));
    EXPECT_EQ(out.rfind("control 0xCC -> 0x0D -> 0xCC: ", 0), 0u) << out;

    // The plug joins pin 1 (Strobe) to pin 13 (Select): Select is high while Strobe is released.
    EXPECT_EQ(Start({"--wait", "Select=high", "--port", "0x0378"}), 0) << err;
    EXPECT_EQ(out.rfind("Select high after ", 0), 0u) << out;
    EXPECT_EQ(Start({"--wait", "Select=fall", "--for", "20ms", "--port", "0x0378"}), 1) << err;
    EXPECT_EQ(out, "Select did not fall within 20.00 ms\n");
    EXPECT_TRUE(Writes().empty()) << "waiting writes nothing";
}

// Only a command that never writes asks for direct reads on a card's base: a writer leaves a card
// to its driver, which mediates every access.
TEST_F(SignalCommands, OnlyTheCommandsThatNeverWriteAskToReadACardDirectly)
{
    const struct {
        std::vector<const char*> args;
        bool readsOnly;
    } cases[] = {
        {{"--read"}, true},
        {{"--watch", "--for", "1ms"}, true},
        {{"--record", "-", "--for", "1ms"}, true},
        {{"--wait", "Select=high", "--for", "20ms"}, true},
        {{"--write", "data=0x41"}, false},
        {{"--set", "pin1=1"}, false},
        {{"--pulse", "Strobe=0", "--width", "1ms"}, false},
    };
    for (const auto& c : cases) {
        m_readsOnly = !c.readsOnly;
        std::vector<const char*> args = c.args;
        args.insert(args.end(), {"--port", "0x0378"});
        EXPECT_LE(Start(args), 1) << c.args[0] << ": " << err;  // --wait may time out
        EXPECT_EQ(m_readsOnly, c.readsOnly) << c.args[0];
    }
}

TEST_F(SignalCommands, ReadAnswersInJsonWhenAsked)
{
    m_sim.Out(0x378, 0x41);
    EXPECT_EQ(Start({"--read", "--json", "--port", "0x0378"}), 0) << err;
    EXPECT_EQ(out, "{\"port\": \"0x0378\", \"data\": 65, \"status\": 255, \"control\": 204}\n");
}

}  // namespace
