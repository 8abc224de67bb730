// The actions both executables take, one row each: the option that asks for one, which options
// give it values, which wins where several are given, and how it runs. The parser, the usage
// text's synopsis and the signal commands read them here, so that an action's rules are written
// once.
#pragma once

#include <span>
#include <string_view>

namespace cli {

enum class Action {
    Panel,     // no action asked for: the register panel
    Help,      // --help, -h
    Version,   // --version, -V
    Ports,     // --ports
    Loopback,  // --loopback [PORT]
    Record,    // --record FILE [--for DURATION] [--rate HZ]
    Watch,     // --watch [--for DURATION] [--rate HZ]
    Read,      // --read
    Write,     // --write REG=VALUE, repeatable
    Pulse,     // --pulse REG=VALUE|LINE=0|1 --width DURATION
    Set,       // --set LINE=0|1, repeatable
    Wait,      // --wait LINE=EVENT [--for DURATION]
    Error,     // an unknown option, a stray argument, a bad value, a missing or extra value
};

// How an action runs.
enum class Runs {
    Panel,    // the panel, on the bus installed for it
    Answer,   // a text, before any bus is chosen: nothing else on the command line is checked
    AllPorts, // on the bus installed as for the panel: every candidate surveyed (--ports, --loopback)
    OnePort,  // on one port's registers, chosen with --port, without the panel's write probe
};

struct ActionRow {
    Action action = Action::Panel;
    std::string_view option = {};  // the option that asks for it, without "--"; empty for the panel
    // Where several are given, the lowest wins (help over everything) and is named first in
    // "--a and --b cannot be used together".
    int precedence = 0;
    Runs runs = Runs::Panel;
    // The options that give it values, besides those every action on one port takes (--port,
    // --verbose, --force).
    std::span<const std::string_view> with = {};
    // An option it cannot do without, and a value to show in the message that asks for it.
    std::string_view needs = {};
    std::string_view needsExample = {};
    // For the signal commands' messages: "there is none to <verb>", "--port simulated <verbs> ...".
    std::string_view verb = {};
    std::string_view verbs = {};
    // Whether it only reads the port: where direct I/O is allowed it reads a card's port directly
    // too, so that a program holding it through the kernel keeps its claim.
    bool readsOnly = false;
    // Whether its timing matters: it asks for real-time scheduling and locked memory.
    bool timed = false;
    // The usage text's synopsis: actions with the same line number share a line, as
    // "--watch | --read | --write"; 0 for none. After them, the options shown in brackets.
    int synopsisLine = 0;
    std::span<const std::string_view> synopsis = {};
};

// In the order a message lists the actions an option goes with.
std::span<const ActionRow> Actions();

// The row of an action (Error has none: it is answered before anything runs).
const ActionRow& RowOf(Action action);

// The row of the action an option asks for, or nullptr for an option that gives a value.
const ActionRow* ActionAskedBy(std::string_view option);

// Whether the option gives the action a value.
bool GoesWith(const ActionRow& row, std::string_view option);

}  // namespace cli
