// The terminal front-end as the executables use it.
#pragma once

namespace io { class Bus; }

namespace ui::term {

// Standard input and output are both a terminal.
bool TerminalAvailable();

// Takes over the terminal, runs the application (AfxWinMain) in it, gives the terminal back
// and returns the application's result.
// With signalsBus, the panel offers the live signals strip on it.
int RunApplication(io::Bus* signalsBus = nullptr);

}  // namespace ui::term
