// Entry points of the desktop front-end for the executable.
#pragma once

#include "ui/display/display_probe.h"

namespace io { class Bus; }

namespace ui::qt {

// Runs the application in desktop windows on the platform that ChooseDisplay found usable and
// returns the framework's exit code. The command line is not passed on: the program takes
// nothing from it.
// The panel offers the live signals view on signalsBus, when one is given.
int RunApplication(const char* argv0, ui::display::DisplayChoice display, io::Bus* signalsBus = nullptr);

}  // namespace ui::qt
