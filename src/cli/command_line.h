// The options both executables take, read from the command line without touching anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/actions.h"
#include "cli/options.h"
#include "cli/port_label.h"
#include "cli/signal_options.h"

namespace cli {

struct CommandLine {
    Action action = Action::Panel;
    std::optional<std::uint16_t> port;  // the PORT of --loopback, when a real one is given
    bool simulated = false;             // --loopback simulated: the built-in simulated port, asked for by name
    SignalOptions signals;              // the values of the options that go with the action
    std::string error;                  // for Action::Error: what is wrong, naming the argument
};

// GNU conventions: long options may be abbreviated to any unambiguous prefix and take their value
// as --loopback=PORT or, where a value is required, as the next argument (--record FILE); short
// options may be grouped (-hV); "--" ends the options; options and operands may come in any
// order. The only operand is the PORT of --loopback. Any error wins over every other option, so
// that a mistyped command never runs something else.
CommandLine ParseCommandLine(std::span<const std::string_view> args);
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace cli
