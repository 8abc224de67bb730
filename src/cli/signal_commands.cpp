#include "cli/signal_commands.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/exit_status.h"
#include "cli/record_command.h"
#include "cli/signal_target.h"
#include "cli/startup.h"
#include "cli/stop_signals.h"
#include "io/candidate_ports.h"
#include "io/line_names.h"
#include "io/register_map.h"
#include "io/shared_simulated_port.h"
#include "record/clock.h"
#include "record/quantities.h"
#include "record/registers.h"
#include "shell/config.h"

namespace cli {
namespace {

using namespace std::chrono_literals;

// Above every ordinary program, below the kernel's interrupt threads (50), which must still run.
constexpr int kRealtimePriority = 10;

// A loop that sleeps between samples leaves the processor to others while it sleeps, and a pulse
// is asleep for most of its width; one that samples without a pause would, under real-time
// scheduling, keep every ordinary program from running on its processor, the one it watches
// among them: on a machine with one processor, that program's writes would wait for its end.
bool Sleeps(const CommandLine& command)
{
    if (command.action == Action::Pulse)
        return true;
    const SignalOptions& options = command.signals;
    return options.rate && record::PeriodOf(*options.rate) >= 1ms;
}

// A system call's answer of 0 or -errno, worded here where the errno is known.
base::Result<void> Granted(int answer)
{
    if (answer == 0)
        return {};
    return base::Problem{std::strerror(-answer)};
}

void AskForPriority(io::SystemCalls& sys, const CommandLine& command, Priority& priority)
{
    if (Sleeps(command)) {
        priority.realtime = Granted(sys.SetRealtimeScheduling(kRealtimePriority));
    } else {
        priority.realtimeNotAsked = "a sampler that never pauses would keep other programs, the one it watches "
                                    "among them, from the processor (with --rate 1000 or slower it pauses)";
    }
    if (command.action != Action::Pulse)
        priority.lock = Granted(sys.LockMemory());
}

int Read(io::Bus& bus, std::uint16_t base, bool json, std::FILE* out)
{
    const record::Registers regs = record::ReadRegisters(bus, base);
    if (json)
        std::fprintf(out, "{\"port\": \"%s\", \"data\": %u, \"status\": %u, \"control\": %u}\n",
                     io::PortLabel(base).c_str(), regs.data, regs.status, regs.control);
    else
        std::fprintf(out, "data=0x%02X status=0x%02X control=0x%02X\n", regs.data, regs.status, regs.control);
    return 0;
}

// What a register drives now: control's bits 6 and 7 read high but are no lines, and are never
// written as 1.
std::uint8_t Driven(io::Bus& bus, std::uint16_t port, io::lpt::Offset reg)
{
    const std::uint8_t now = bus.In(port);
    return reg == io::lpt::kControl ? static_cast<std::uint8_t>(now & ~io::lpt::kControlUnused) : now;
}

// Each line's pin at its level, the register's other bits as they are.
int Set(const SignalOptions& options, io::Bus& bus, std::uint16_t base)
{
    for (const io::lpt::LineLevel& level : options.sets) {
        const auto port = static_cast<std::uint16_t>(base + level.line->reg);
        bus.Out(port, io::lpt::WithPin(*level.line, Driven(bus, port, level.line->reg), level.high));
    }
    return 0;
}

// Reads the line's register until the condition holds: status 0 and when, or 1 when --for ran
// out first. A claim shared through ppdev is offered to a waiting program now and then.
int Wait(const SignalOptions& options, io::Bus& bus, std::uint16_t base, std::FILE* out)
{
    constexpr std::chrono::microseconds kPoll{100};
    constexpr std::chrono::milliseconds kYieldEvery{10};
    const io::lpt::LineCondition& condition = *options.wait;
    const auto port = static_cast<std::uint16_t>(base + condition.line->reg);
    // Asleep between reads: a wait may last long and must leave the processor to others.
    record::SteadyClock clock{std::chrono::nanoseconds(0)};
    const std::chrono::nanoseconds start = clock.Now();
    std::chrono::nanoseconds nextYield = start + kYieldEvery;
    std::uint8_t before = bus.In(port);
    // A level that already holds is met at once; an edge needs a change seen.
    const bool level = condition.event == io::lpt::LineEvent::High || condition.event == io::lpt::LineEvent::Low;
    for (;;) {
        const std::uint8_t now = bus.In(port);
        const std::chrono::nanoseconds at = clock.Now() - start;
        if (io::lpt::Met(condition, level ? now : before, now)) {
            std::fprintf(out, "%s %s after %lld us\n", std::string(condition.line->signal).c_str(),
                         std::string(io::lpt::EventName(condition.event)).c_str(),
                         static_cast<long long>(at.count() / 1000));
            return 0;
        }
        if (options.duration && at >= *options.duration) {
            std::fprintf(out, "%s did not %s within %s\n", std::string(condition.line->signal).c_str(),
                         std::string(io::lpt::EventName(condition.event)).c_str(),
                         record::FormatDuration(*options.duration).c_str());
            return 1;
        }
        before = now;
        if (clock.Now() >= nextYield) {
            bus.Yield(base);
            nextYield = clock.Now() + kYieldEvery;
        }
        clock.SleepUntil(clock.Now() + kPoll);
    }
}

// A data byte is read back where the port lets it: with TriState set the data lines are inputs
// and read what drives them. A byte that did not reach the lines fails the command.
int Write(const SignalOptions& options, io::Bus& bus, std::uint16_t base, const char* program, std::FILE* err)
{
    for (const RegisterValue& write : options.writes) {
        const auto port = static_cast<std::uint16_t>(base + write.reg);
        bus.Out(port, write.value);
        if (write.reg != io::lpt::kData)
            continue;
        const auto control = static_cast<std::uint8_t>(bus.In(static_cast<std::uint16_t>(base + io::lpt::kControl)));
        if ((control & io::lpt::kDirection) != 0)
            continue;
        if (const std::uint8_t seen = bus.In(port); seen != write.value) {
            std::fprintf(err, "%s: wrote data=0x%02X but the port reads back 0x%02X\n", program, write.value, seen);
            return kExitFailed;
        }
    }
    return 0;
}

// A register and byte as given, or the register of a line with its pin at the level asked for.
RegisterValue PulseValue(const SignalOptions& options, io::Bus& bus, std::uint16_t base)
{
    if (options.pulse)
        return *options.pulse;
    const io::lpt::Line& line = *options.pulseLine->line;
    const std::uint8_t now = Driven(bus, static_cast<std::uint16_t>(base + line.reg), line.reg);
    return {line.reg, io::lpt::WithPin(line, now, options.pulseLine->high)};
}

// The pulse begins during the first write and ends during the second: its width lies between
// the time from the end of the one to the start of the other and the time from the start of
// the one to the end of the other. The second write is aimed at the width asked for after the end
// of the first, so that even the shortest the pulse can have been is that wide: a write through
// ppdev may take tens of milliseconds, far longer than the pulse.
// A stopping signal ends the wait early: what was there is written back before the program ends,
// and the exit status says which signal ended it, as the shell would count it.
int Pulse(const char* program, const SignalOptions& options, io::Bus& bus, std::uint16_t base, std::FILE* out,
          std::FILE* err)
{
    const StopSignals stop(StopSignals::Second::Waits);
    // Most of the pulse asleep, so that a recorder on the same processor sees it; the end awake.
    record::SteadyClock clock;
    const RegisterValue pulse = PulseValue(options, bus, base);
    const auto port = static_cast<std::uint16_t>(base + pulse.reg);
    const std::string name(io::lpt::RegisterName(pulse.reg));
    const std::uint8_t before = bus.In(port);
    if (const int signal = stop.Received(); signal != 0) {
        std::fprintf(err, "%s: stopped by SIG%s before %s was written\n", program, sigabbrev_np(signal), name.c_str());
        return 128 + signal;
    }
    const std::chrono::nanoseconds t0 = clock.Now();
    bus.Out(port, pulse.value);
    const std::chrono::nanoseconds t1 = clock.Now();
    // In slices, so that a stop is seen soon.
    const std::chrono::nanoseconds due = t1 + *options.width;
    while (!stop.Flag().load() && clock.Now() < due)
        clock.SleepUntil(std::min(due, clock.Now() + std::chrono::nanoseconds(50ms)));
    const std::chrono::nanoseconds t2 = clock.Now();
    bus.Out(port, before);
    const std::chrono::nanoseconds t3 = clock.Now();
    const auto micros = [](std::chrono::nanoseconds t) { return static_cast<double>(t.count()) / 1e3; };
    if (const int signal = stop.Received(); signal != 0) {
        std::fprintf(err, "%s: stopped by SIG%s: %s 0x%02X written back after %.1f of the %.1f us asked\n", program,
                     sigabbrev_np(signal), name.c_str(), before, micros(t2 - t1), micros(*options.width));
        return 128 + signal;
    }
    const std::chrono::nanoseconds width = (t2 + t3) / 2 - (t0 + t1) / 2;
    const bool shortOfIt = t2 - t1 < *options.width;
    std::fprintf(out, "%s 0x%02X -> 0x%02X -> 0x%02X: %.1f us (between %.1f and %.1f us)\n", name.c_str(), before,
                 pulse.value, before, micros(width), micros(t2 - t1), micros(t3 - t0));
    if (shortOfIt) {
        std::fprintf(err, "%s: the pulse may have been shorter than the %.1f us asked\n", program,
                     micros(*options.width));
        return 1;
    }
    return 0;
}

}  // namespace

int RunSignalCommand(const Program& program, const CommandLine& command, std::FILE* out, std::FILE* err)
{
    const SignalOptions& options = command.signals;
    Priority priority;
    io::BusChoice choice;
    std::uint16_t base = io::kDefaultBase;
    std::string target = "the built-in simulated port at " + io::PortLabel(io::kDefaultBase);
    std::unique_ptr<io::SharedSimulatedPort> demo;
    if (options.builtIn != BuiltInPort::None) {
        priority.realtimeNotAsked = "the simulated port needs none";
        // No port to reach, but the privileges go all the same: the file is opened without them.
        io::ChooseOptions choose;
        choose.use = io::Use::Signals;
        choose.simulated = true;
        BusResult chosen = program.chooseBus(choose);
        if (!chosen)
            return SayNoBus(program, chosen, err);
        choice = std::move(*chosen);
        // The demo plays on the user's shared port, opened once the privileges are gone.
        if (options.builtIn == BuiltInPort::Demo) {
            std::string note;
            demo = io::OpenSharedSimulatedPort(note);
            demo->StartDemo();
            target = "the demo source on the simulated port at " + io::PortLabel(io::kDefaultBase);
            if (!note.empty())
                std::fprintf(err, "%s: %s\n", program.name, note.c_str());
        }
    } else {
        const ActionRow& action = RowOf(command.action);
        const std::string verb(action.verb);
        // What --port simulated does instead.
        const std::string hint = "--port " + std::string(kSimulatedPortName) + " " + std::string(action.verbs) +
                                 " the built-in simulated port";
        const std::string saved = config::ReadSavedText().Str();
        io::ChooseOptions choose;
        choose.use = io::Use::Signals;
        choose.readsOnly = action.readsOnly;
        if (action.timed)
            choose.whilePrivileged = [&](io::SystemCalls& sys) { AskForPriority(sys, command, priority); };
        // Only the port worked on is claimed: the target is chosen from what the survey read
        // without a claim, then taken.
        std::optional<std::uint16_t> picked;
        choose.claimOnly = [&](const io::PortSurvey& survey) {
            const auto floating = [&](std::uint16_t candidate) {
                const io::SurveyedPort* port = survey.Find(candidate);
                return port != nullptr && port->floating;
            };
            const auto early =
                ChooseSignalTarget(survey, options, saved, verb, hint, floating);
            if (early)
                picked = early->base;
            return picked;
        };
        BusResult surveyed = program.chooseBus(choose);
        if (!surveyed)
            return SayNoBus(program, surveyed, err);
        choice = std::move(*surveyed);
        const auto readsFloating = [&](std::uint16_t candidate) {
            return record::ReadRegisters(*choice.bus, candidate) == record::Registers{0xFF, 0xFF, 0xFF};
        };
        auto chosen =
            ChooseSignalTarget(choice.survey, options, saved, verb, hint, readsFloating);
        // The port picked could not be claimed: no other stands in for it.
        if (picked && chosen && chosen->base != *picked)
            // (base names the port here, so the namespace is spelled from the top.)
            chosen = ::base::Problem{"cannot " + verb + " " + io::PortLabel(*picked) + ": " +
                                     io::DescribeWay(*choice.survey.Find(*picked))};
        SayFound(choice, program.name, err, options.verbose || !chosen);
        if (!chosen) {
            std::fprintf(err, "%s: %s\n", program.name, chosen.Why().c_str());
            return kExitUnreachable;
        }
        base = chosen->base;
        target = chosen->description;
        if (!options.force && readsFloating(base)) {
            std::fprintf(err,
                         "%s: cannot %s %s: nothing answers there (all three registers read 0xFF, as an address "
                         "with nothing behind it does); --force goes on all the same\n",
                         program.name, verb.c_str(), io::PortLabel(base).c_str());
            return kExitUnreachable;
        }
    }
    io::Bus* bus = demo ? demo.get() : choice.bus.get();
    switch (command.action) {
    case Action::Read:
        return Read(*bus, base, options.json, out);
    case Action::Set:
        return Set(options, *bus, base);
    case Action::Wait:
        return Wait(options, *bus, base, out);
    case Action::Write:
        return Write(options, *bus, base, program.name, err);
    case Action::Pulse:
        return Pulse(program.name, options, *bus, base, out, err);
    default:
        return RunRecording(program.name, command, *bus, base, target, priority, out, err);
    }
}

}  // namespace cli
