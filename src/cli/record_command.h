// --record and --watch: the sampler on the chosen port, into a file or as lines, until the
// duration, Ctrl+C or SIGTERM; the progress line on a terminal and the summary at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/result.h"
#include "cli/command_line.h"
#include "io/bus.h"

namespace cli {

// Whether real-time scheduling and locked memory were asked for and granted, as they were found
// while the start's privileges held.
// What was asked for the recording and how it was answered: granted, or refused with the
// system's reason. Unset when not asked for.
struct Priority {
    std::optional<base::Result<void>> realtime;
    std::string realtimeNotAsked;  // why it was not asked for
    std::optional<base::Result<void>> lock;
};

// Records (or watches) the port at base through bus; target says which and how, in a sentence.
// Messages begin with program. Returns the exit status.
int RunRecording(const char* program, const CommandLine& command, io::Bus& bus, std::uint16_t base,
                 const std::string& target, const Priority& priority, std::FILE* out, std::FILE* err);

}  // namespace cli
