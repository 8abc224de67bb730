/*
 * Keeps one row per action in a fixed table and answers lookups on it: by action, by the option
 * that asks for it, and whether an option gives an action a value. The Panel and Error rows have
 * no option, so no option name finds them. An option goes with a one-port action through the row's
 * own list or through the three every one-port action takes. Actions() hands out rows in table
 * order, which is the order messages list them in, not the precedence order.
 */
#include "cli/actions.h"

#include <algorithm>

namespace cli {
namespace {

// The options every action on one port takes: which port, and how much to say while finding it.
constexpr std::string_view kOnePortWith[] = {"port", "verbose", "force"};

// What each action takes besides.
constexpr std::string_view kRecordWith[] = {"for", "rate", "gap", "format", "gtkw", "trigger", "pre", "until"};
// Record's list without "format" and "gtkw"; the lists are separate arrays, so removing an option
// from one leaves the others as they are.
constexpr std::string_view kWatchWith[] = {"for", "rate", "gap", "trigger", "pre", "until"};
constexpr std::string_view kJsonWith[] = {"json"};
constexpr std::string_view kPulseWith[] = {"width"};
constexpr std::string_view kWaitWith[] = {"for"};

// The options shown in brackets after an action on its synopsis line; several rows share
// kPortSynopsis.
constexpr std::string_view kRecordSynopsis[] = {"for", "rate", "port"};
constexpr std::string_view kPortSynopsis[] = {"port"};
constexpr std::string_view kWaitSynopsis[] = {"for", "port"};

// Precedence, not position, decides which action wins: --help (0) with --record (4) gives help.
// Error's -1 is below every other row's.
constexpr ActionRow kActions[] = {
    {.action = Action::Record, .option = "record", .precedence = 4, .runs = Runs::OnePort, .with = kRecordWith,
     .verb = "record", .verbs = "records", .readsOnly = true, .timed = true, .synopsisLine = 1, .synopsis = kRecordSynopsis},
    {.action = Action::Watch, .option = "watch", .precedence = 5, .runs = Runs::OnePort, .with = kWatchWith,
     .verb = "watch", .verbs = "watches", .readsOnly = true, .timed = true, .synopsisLine = 2, .synopsis = kPortSynopsis},
    {.action = Action::Read, .option = "read", .precedence = 6, .runs = Runs::OnePort, .with = kJsonWith,
     .verb = "read", .verbs = "reads", .readsOnly = true, .synopsisLine = 2, .synopsis = kPortSynopsis},
    {.action = Action::Write, .option = "write", .precedence = 7, .runs = Runs::OnePort,
     .verb = "write to", .verbs = "writes to", .synopsisLine = 2, .synopsis = kPortSynopsis},
    {.action = Action::Pulse, .option = "pulse", .precedence = 8, .runs = Runs::OnePort, .with = kPulseWith,
     .needs = "width", .needsExample = "2ms", .verb = "pulse", .verbs = "pulses", .timed = true,
     .synopsisLine = 3, .synopsis = kPortSynopsis},
    {.action = Action::Set, .option = "set", .precedence = 9, .runs = Runs::OnePort,
     .verb = "set a line of", .verbs = "sets a line of", .synopsisLine = 4, .synopsis = kPortSynopsis},
    {.action = Action::Wait, .option = "wait", .precedence = 10, .runs = Runs::OnePort, .with = kWaitWith,
     .verb = "wait on", .verbs = "waits on", .readsOnly = true, .synopsisLine = 5, .synopsis = kWaitSynopsis},
    {.action = Action::Ports, .option = "ports", .precedence = 2, .runs = Runs::AllPorts, .with = kJsonWith},
    {.action = Action::Loopback, .option = "loopback", .precedence = 3, .runs = Runs::AllPorts},
    {.action = Action::Help, .option = "help", .precedence = 0, .runs = Runs::Answer},
    {.action = Action::Version, .option = "version", .precedence = 1, .runs = Runs::Answer},
    {.action = Action::Panel, .precedence = 11, .runs = Runs::Panel},
    {.action = Action::Error, .precedence = -1, .runs = Runs::Answer},
};

}  // namespace

// The whole table, the Panel and Error rows included.
std::span<const ActionRow> Actions()
{
    return kActions;
}

const ActionRow& RowOf(Action action)
{
    // Dereferenced unchecked: every enumerator of Action, Error and Panel included, has a row
    // here, so the search always finds one.
    return *std::find_if(std::begin(kActions), std::end(kActions),
                         [action](const ActionRow& row) { return row.action == action; });
}

const ActionRow* ActionAskedBy(std::string_view option)
{
    // The empty check keeps an empty name from matching the optionless Panel and Error rows, so
    // ActionAskedBy("") gives nullptr.
    for (const ActionRow& row : kActions)
        if (!row.option.empty() && row.option == option)
            return &row;
    return nullptr;
}

bool GoesWith(const ActionRow& row, std::string_view option)
{
    // A linear search over an option list.
    const auto in = [option](std::span<const std::string_view> names) {
        return std::find(names.begin(), names.end(), option) != names.end();
    };
    // GoesWith(Watch, "port") is true through kOnePortWith; GoesWith(Ports, "port") is false,
    // since AllPorts rows get only their own list; GoesWith(Read, "json") is true through
    // kJsonWith.
    return in(row.with) || (row.runs == Runs::OnePort && in(kOnePortWith));
}

}  // namespace cli
