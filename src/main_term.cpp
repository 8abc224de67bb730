// vellix-term: the panel in the terminal, always.
#include <cstdio>

#include "cli/run.h"
#include "io/shared_simulated_port.h"
#include "cli/std_streams.h"
#include "cli/startup.h"
#include "port/shared_bus.h"
#include "ui/term/term_frontend_run.h"

int main(int argc, char** argv)
{
    cli::OpenClosedStandardStreams();
    // Every Vellix process of this user shares one simulated port.
    io::ShareSimulatedPort();
    const cli::Program program{"vellix-term", [] { return cli::InstallPortBus("vellix-term"); }, [] {
        if (!ui::term::TerminalAvailable()) {
            std::fprintf(stderr, "vellix-term: standard input and output must be a terminal\n");
            return 1;
        }
        port::SharedInstalledBus shared;  // the Signals strip reads the port as the panel writes
        return ui::term::RunApplication(&shared.Bus());
    }, [](const io::ChooseOptions& options) { return cli::ChooseBusFor(options); }};
    return cli::Run(program, argc, argv, stdout, stderr);
}
