#include "cli/run.h"

#include <string>

#include "shell/config.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/signal_commands.h"
#include "cli/std_streams.h"
#include "cli/usage.h"
#include "cli/loopback.h"
#include "cli/loopback_text.h"
#include "port/panel_choice.h"
#include "port/portio.h"
#include "io/simulated_port.h"
#include "cli/ports_report.h"

namespace cli {
namespace {


bool Reaches(const io::BusChoice& choice, std::uint16_t base)
{
    const io::SurveyedPort* surveyed = choice.survey.Find(base);
    return surveyed != nullptr && surveyed->way != io::Way::None;
}

// The port the panel would use, found the way the panel finds it, except that the saved port's
// registers are given back after its detection test: the self-test that follows must find them
// as they were.
port::PanelChoice PanelPort(const io::BusChoice& choice, std::string& saved)
{
    saved = config::ReadSavedText().Str();
    return port::ChoosePanelPort(saved, [&](std::uint16_t base) {
        return Reaches(choice, base) && cli::AnswersDetectionTestKeepingRegisters(base);
    });
}

// The built-in simulated port, with its plug: a check of the program itself, never of hardware.
int SimulatedLoopback(std::FILE* out)
{
    io::SimulatedPort simulated({io::kDefaultBase});
    io::Bus& installed = port::InstalledBus();
    port::InstallBus(&simulated);
    std::fprintf(out, "Loopback self-test of the built-in simulated port at %s: it says nothing of real "
                      "hardware.\n", io::PortLabel(io::kDefaultBase).c_str());
    const cli::LoopbackResult result = cli::RunLoopbackTest(io::kDefaultBase);
    port::InstallBus(&installed);
    for (const cli::LoopbackCheck& check : result.checks)
        std::fprintf(out, "%s\n", cli::FormatCheck(check).c_str());
    std::fputs(cli::FormatSummary(result).c_str(), out);
    return result.AllPassed() ? 0 : 1;
}

int Loopback(const Program& program, const CommandLine& command, const io::BusChoice& choice, std::FILE* out,
             std::FILE* err)
{
    if (command.simulated)
        return SimulatedLoopback(out);
    // A pass on the simulated port would read as a verdict on the user's port and cable.
    if (!choice.survey.AnyReached()) {
        std::fprintf(err, "%s: %s; '%s --loopback simulated' tests the built-in simulated port\n", program.name,
                     io::DescribeNoneReached("self-test").c_str(), program.name);
        return kExitUnreachable;
    }
    std::uint16_t base = 0;
    std::string because;
    if (command.port) {
        base = *command.port;
    } else {
        std::string saved;
        const port::PanelChoice panel = PanelPort(choice, saved);
        base = panel.base;
        because = ", the port the panel would use (" + port::Describe(panel, saved, config::CheckSavedText()) + ")";
    }
    if (!Reaches(choice, base)) {
        std::fprintf(err, "%s: %s\n", program.name, io::DescribeRefusal(choice.survey, base, "self-test").c_str());
        return kExitUnreachable;
    }

    std::fprintf(out, "Loopback self-test of %s through %s%s.\n", io::PortLabel(base).c_str(),
                 io::DescribeWay(choice.survey, base, io::WayWords::Phrase).c_str(), because.c_str());
    cli::LoopbackResult result = cli::RunLoopbackTest(base);
    const io::SurveyedPort* claimed = choice.survey.Find(base);
    result.foundAfterClaim = claimed != nullptr && claimed->claimTaken && !claimed->foundControl;
    // What the port's modes say of the direction bit, beside what the test saw of it.
    const io::SurveyedPort* surveyed = choice.survey.Find(base);
    const std::string direction = surveyed ? io::DescribeDirection(*surveyed) : std::string();
    for (const cli::LoopbackCheck& check : result.checks) {
        std::string line = cli::FormatCheck(check);
        if (check.kind == cli::LoopbackCheck::Kind::Direction && !direction.empty())
            line += "; " + direction;
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fputs(cli::FormatSummary(result).c_str(), out);
    return result.AllPassed() ? 0 : 1;
}

}  // namespace

namespace {

// The answers that need no port.
int Text(const Program& program, const CommandLine& command, std::FILE* out, std::FILE* err)
{
    if (command.action == Action::Help) {
        std::fputs(UsageText(program.name).c_str(), out);
        return 0;
    }
    if (command.action == Action::Version) {
        std::fputs(VersionText(program.name).c_str(), out);
        return 0;
    }
    std::fprintf(err, "%s: %s; see '%s --help'\n", program.name, command.error.c_str(), program.name);
    return kExitUsage;
}

int Answer(const Program& program, const CommandLine& command, std::FILE* out, std::FILE* err)
{
    switch (RowOf(command.action).runs) {
    case Runs::Answer:
        return Text(program, command, out, err);
    case Runs::OnePort:
        return RunSignalCommand(program, command, out, err);
    case Runs::AllPorts:
    case Runs::Panel:
        break;
    }
    const BusResult choice = program.installBus();
    if (!choice)
        return SayNoBus(program, choice, err);
    if (command.action == Action::Ports)
        return cli::ReportPorts(out, *choice, config::ReadSavedText().Str(), config::CheckSavedText(),
                                command.signals.json);
    return Loopback(program, command, *choice, out, err);
}

}  // namespace

int Run(const Program& program, int argc, const char* const* argv, std::FILE* out, std::FILE* err)
{
    const CommandLine command = ParseCommandLine(argc, argv);
    if (RowOf(command.action).runs == Runs::Panel) {
        const BusResult choice = program.installBus();
        return choice ? program.runPanel() : SayNoBus(program, choice, err);
    }
    // What these print is their whole answer: one that did not get out must not pass for done.
    return StatusAfterOutput(program.name, Answer(program, command, out, err), out, err);
}

}  // namespace cli
