// What an executable hands the command line: its name, how it installs the port bus, how it
// runs the panel, and how a command that works on one port chooses its bus.
#pragma once

#include <functional>

#include "io/choose_bus.h"

namespace cli {

struct Program {
    const char* name;                            // "vellix" or "vellix-term", as messages call it
    std::function<io::BusChoice()> installBus;   // chooses and installs the port bus
    std::function<int()> runPanel;               // runs the panel on the installed bus
    // Chooses the bus for the commands that read, write and record one port's registers, with
    // the options given, and says the survey's lines as installBus does; installs nothing.
    std::function<io::BusChoice(const io::ChooseOptions&)> chooseBus;
};

}  // namespace cli
