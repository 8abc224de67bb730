// What every executable does before the application runs: choose the port bus and say so.
#pragma once

#include <cstdio>

#include "base/result.h"
#include "io/choose_bus.h"

namespace cli {

// Finds the candidate ports and the way to each, says so on standard error (each line begins with
// program, the name the user ran), and installs the candidates and the bus for the panel. The
// returned choice holds the bus, which must live until the end. Fails, installing nothing, when
// the privileges cannot be given up: going on with them would be worse than not starting.
base::Result<io::BusChoice> InstallPortBus(const char* program = "vellix");

// The second half of InstallPortBus, for a bus chosen elsewhere (tests choose their own).
io::BusChoice InstallChosenBus(io::BusChoice choice, const char* program = "vellix");

// Finds the ports and the way to each for a command that works on one port's registers, with
// those options; says nothing and installs nothing: the command says what it needs (SayFound).
// Fails as InstallPortBus does.
base::Result<io::BusChoice> ChooseBusFor(const io::ChooseOptions& options);

// The start-up lines on err, each beginning with program: every line, or (everything false)
// only what is wrong: what a claim did to the lines and a saved choice that cannot be read.
void SayFound(const io::BusChoice& choice, const char* program, std::FILE* err, bool everything);

}  // namespace cli
