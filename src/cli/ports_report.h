// The port report: every candidate port, how it is reached, whether it answers the detection
// test, and which one the panel would use. For `--ports`, and for scripts.
#pragma once

#include <cstdio>
#include <string>

#include "base/result.h"
#include "io/choose_bus.h"

namespace cli {

// For the ports the start-up found (choice.bus reaches them; saved is the text of config.ovm):
// runs the panel's write-and-read-back test on each, so it writes to the ports like the panel,
// and prints the report to out. savedRead says whether config.ovm, which may be missing,
// could be read, and if not why. Opens no window. Returns 0 if at least one real port answered, 1 if
// none did. With json, the same as one JSON object: "ports" (port, answers, origin, way),
// "facts", and "panel" (port, way, why; port "simulated" where no real port is reached).
int ReportPorts(std::FILE* out, const io::BusChoice& choice, const std::string& saved,
                const base::Result<void>& savedRead = {}, bool json = false);

}  // namespace cli
