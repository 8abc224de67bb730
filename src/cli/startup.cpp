/*
 * Chooses the port bus through the Linux system calls, reports what was found on standard error,
 * and installs the candidate bases, the per-port direction notes and the bus for the port layer.
 * InstallPortBus runs Choose and then InstallChosenBus. ChooseBusFor only chooses, and leaves the
 * report to the caller through SayFound. A std::system_error from giving up privileges becomes a
 * Problem rather than an exception.
 */
#include "cli/startup.h"

#include "cli/exit_status.h"
#include "cli/program.h"

#include <cstdio>
#include <map>
#include <system_error>

#include "io/linux_system_calls.h"
#include "shell/config.h"
#include "port/candidate_table.h"
#include "port/direction_notes.h"
#include "port/portio.h"

namespace cli {

namespace {

base::Result<io::BusChoice> Choose(const io::ChooseOptions& options)
{
    // A single static instance serves every call, so the object ChooseBus works with outlives each
    // call.
    static io::LinuxSystemCalls sys;
    try {
        return io::ChooseBus(sys, options);
    } catch (const std::system_error& e) {
        return base::Problem{std::string("cannot give up privileges: ") + e.what()};
    }
}

void SayWhatWasFound(const io::BusChoice& choice, const char* program)
{
    SayFound(choice, program, stderr, true);
}

}  // namespace

int SayNoBus(const Program& program, const base::Result<io::BusChoice>& failed, std::FILE* err)
{
    std::fprintf(err, "%s: %s\n", program.name, failed.Why().c_str());
    return kExitPrivileges;
}

void SayFound(const io::BusChoice& choice, const char* program, std::FILE* err, bool everything)
{
    for (const std::string& line : everything ? choice.messages : choice.warnings)
        std::fprintf(err, "%s: %s\n", program, line.c_str());
    // A saved choice that cannot be read would pass for no choice at all.
    if (const base::Result<void> readable = config::CheckSavedText(); !readable)
        std::fprintf(err, "%s: %s cannot be read, so no saved port is used: %s\n", program,
                     config::ShownPath().c_str(), readable.Why().c_str());
}

base::Result<io::BusChoice> InstallPortBus(const char* program)
{
    base::Result<io::BusChoice> choice = Choose({});
    if (!choice)
        return choice;
    return InstallChosenBus(std::move(*choice), program);
}

base::Result<io::BusChoice> ChooseBusFor(const io::ChooseOptions& options)
{
    return Choose(options);
}

io::BusChoice InstallChosenBus(io::BusChoice choice, const char* program)
{
    SayWhatWasFound(choice, program);
    std::vector<std::uint16_t> bases;
    for (const io::SurveyedPort& port : choice.survey.ports)
        bases.push_back(port.base);
    port::InstallCandidates(std::move(bases));
    // Only ports with a non-empty direction description get an entry, so a base missing from the
    // map means there is nothing to note.
    std::map<std::uint16_t, std::string> notes;
    for (const io::SurveyedPort& port : choice.survey.ports)
        if (std::string note = io::DescribeDirection(port); !note.empty())
            notes[port.base] = std::move(note);
    port::InstallDirectionNotes(std::move(notes));
    // The port layer receives a raw pointer while the returned choice still owns the bus, which is
    // why the caller must keep that choice alive.
    port::InstallBus(choice.bus.get());
    return choice;
}

}  // namespace cli
