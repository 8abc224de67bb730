// vellix: the panel in a desktop window when a display can be opened, else in the terminal.
#include <cstdio>
#include <utility>

#include "cli/run.h"
#include "io/shared_simulated_port.h"
#include "cli/std_streams.h"
#include "cli/startup.h"
#include "port/shared_bus.h"
#include "ui/display/display_probe.h"
#include "ui/qt/qt_frontend_run.h"
#include "ui/term/term_frontend_run.h"

int main(int argc, char** argv)
{
    cli::OpenClosedStandardStreams();
    // Every Vellix process of this user shares one simulated port.
    io::ShareSimulatedPort();
    const cli::Program program{"vellix", [] { return cli::InstallPortBus("vellix"); }, [argv] {
        ui::display::DisplayChoice display = ui::display::ChooseDisplay();
        if (!display.platform.empty()) {
            port::SharedInstalledBus shared;  // the Signals view reads the port as the panel writes
            return ui::qt::RunApplication(argv[0], std::move(display), &shared.Bus());
        }
        // A display that is there but refuses us is worth a word; no display at all is the
        // terminal's ordinary case.
        if (ui::term::TerminalAvailable()) {
            if (!display.problem.empty())
                std::fprintf(stderr, "vellix: %s; using the terminal\n", display.problem.c_str());
            port::SharedInstalledBus shared;
            return ui::term::RunApplication(&shared.Bus());
        }
        if (display.problem.empty())
            std::fprintf(stderr, "vellix: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset) "
                                 "and no terminal on standard input and output\n");
        else
            std::fprintf(stderr, "vellix: %s, and there is no terminal on standard input and output\n",
                         display.problem.c_str());
        return 1;
    }, [](const io::ChooseOptions& options) { return cli::ChooseBusFor(options); }};
    return cli::Run(program, argc, argv, stdout, stderr);
}
