#include "cli/signal_commands.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/record_command.h"
#include "cli/signal_target.h"
#include "cli/stop_signals.h"
#include "io/candidate_ports.h"
#include "record/clock.h"
#include "record/quantities.h"
#include "record/registers.h"
#include "shell/config.h"

namespace cli {
namespace {

using namespace std::chrono_literals;

constexpr int kUnreachable = 2;
// Above every ordinary program, below the kernel's interrupt threads (50), which must still run.
constexpr int kRealtimePriority = 10;

struct Wording {
    const char* verb;  // "there is none to <verb>"
    const char* hint;  // what --port simulated does instead
};

Wording WordingOf(Action action)
{
    switch (action) {
    case Action::Record:
        return {"record", "--port simulated records the built-in simulated port"};
    case Action::Watch:
        return {"watch", "--port simulated watches the built-in simulated port"};
    case Action::Read:
        return {"read", "--port simulated reads the built-in simulated port"};
    case Action::Write:
        return {"write to", "--port simulated writes to the built-in simulated port"};
    default:
        return {"pulse", "--port simulated pulses the built-in simulated port"};
    }
}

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

void AskForPriority(io::SystemCalls& sys, const CommandLine& command, Priority& priority)
{
    if (Sleeps(command)) {
        priority.realtimeAsked = true;
        priority.realtimeError = -sys.SetRealtimeScheduling(kRealtimePriority);
    } else {
        priority.realtimeNotAsked = "a sampler that never pauses would keep other programs, the one it watches "
                                    "among them, from the processor (with --rate 1000 or slower it pauses)";
    }
    if (command.action != Action::Pulse) {
        priority.lockAsked = true;
        priority.lockError = -sys.LockMemory();
    }
}

int Read(io::Bus& bus, std::uint16_t base, std::FILE* out)
{
    const record::Registers regs = record::ReadRegisters(bus, base);
    std::fprintf(out, "data=0x%02X status=0x%02X control=0x%02X\n", regs.data, regs.status, regs.control);
    return 0;
}

int Write(const SignalOptions& options, io::Bus& bus, std::uint16_t base)
{
    for (const RegisterValue& write : options.writes)
        bus.Out(static_cast<std::uint16_t>(base + write.reg), write.value);
    return 0;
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
    const auto port = static_cast<std::uint16_t>(base + options.pulse->reg);
    const std::string name(RegisterName(options.pulse->reg));
    const std::uint8_t before = bus.In(port);
    if (const int signal = stop.Received(); signal != 0) {
        std::fprintf(err, "%s: stopped by SIG%s before %s was written\n", program, sigabbrev_np(signal), name.c_str());
        return 128 + signal;
    }
    const std::chrono::nanoseconds t0 = clock.Now();
    bus.Out(port, options.pulse->value);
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
                 options.pulse->value, before, micros(width), micros(t2 - t1), micros(t3 - t0));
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
    if (options.simulated) {
        priority.realtimeNotAsked = "the simulated port needs none";
        // No port to reach, but the privileges go all the same: the file is opened without them.
        io::ChooseOptions choose;
        choose.use = io::Use::Signals;
        choose.simulated = true;
        choice = program.chooseBus(choose);
    } else {
        io::ChooseOptions choose;
        choose.use = io::Use::Signals;
        if (command.action == Action::Record || command.action == Action::Watch || command.action == Action::Pulse)
            choose.whilePrivileged = [&](io::SystemCalls& sys) { AskForPriority(sys, command, priority); };
        choice = program.chooseBus(choose);
        const Wording wording = WordingOf(command.action);
        const auto readsFloating = [&](std::uint16_t candidate) {
            return record::ReadRegisters(*choice.bus, candidate) == record::Registers{0xFF, 0xFF, 0xFF};
        };
        const TargetChoice chosen = ChooseSignalTarget(choice.survey, options, config::ReadSavedText().Str(),
                                                       wording.verb, wording.hint, readsFloating);
        if (!chosen.target) {
            std::fprintf(err, "%s: %s\n", program.name, chosen.problem.c_str());
            return kUnreachable;
        }
        base = chosen.target->base;
        target = chosen.target->description;
    }
    io::Bus* bus = choice.bus.get();
    switch (command.action) {
    case Action::Read:
        return Read(*bus, base, out);
    case Action::Write:
        return Write(options, *bus, base);
    case Action::Pulse:
        return Pulse(program.name, options, *bus, base, out, err);
    default:
        return RunRecording(program.name, command, *bus, base, target, priority, out, err);
    }
}

}  // namespace cli
