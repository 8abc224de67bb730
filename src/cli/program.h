// What an executable hands the command line: its name, how it installs the port bus, how it
// runs the panel, and how a command that works on one port chooses its bus.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "base/result.h"
#include "io/choose_bus.h"

namespace cli {

// A bus chosen, or why none can be (the sentence after the program's name).
using BusResult = base::Result<io::BusChoice>;

struct Program {
    const char* name;                          // "vellix" or "vellix-term", as messages call it
    std::function<BusResult()> installBus;     // chooses and installs the port bus
    std::function<int()> runPanel;             // runs the panel on the installed bus
    // Chooses the bus for the commands that read, write and record one port's registers, with
    // the options given; installs nothing and says only what the command asks for (SayFound).
    std::function<BusResult(const io::ChooseOptions&)> chooseBus;
};

// Says on err why no bus was chosen, after the program's name; returns the exit status.
int SayNoBus(const Program& program, const base::Result<io::BusChoice>& failed, std::FILE* err);

}  // namespace cli
