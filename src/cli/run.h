// The command line of both executables: read it, then answer it or run the panel.
#pragma once

#include <cstdio>

#include "cli/program.h"

namespace cli {

// Help, version and a wrong command line are answered before any bus is chosen, so that they
// touch no port and open no device. The other actions choose the bus first, and keep it until
// they end. Returns the exit status.
int Run(const Program& program, int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace cli
