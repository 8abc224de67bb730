/*
 * Builds the --help and --version texts from the option and action tables, so the usage text
 * follows those tables. Synopsis turns action rows into the "or:" lines. OptionLines lays out each
 * option in two columns, with its help wrapped by Wrapped. Filled replaces brace marks in the help
 * with values from the plug wiring, the default port, the gap rule and the exit codes. UsageText
 * joins these pieces with fixed paragraphs that quote the same constants.
 */
#include "cli/usage.h"

#include "cli/actions.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "io/candidate_ports.h"
#include "io/register_map.h"
#include "record/gap_rule.h"
#include "res/version.h"

#include <algorithm>
#include <vector>

namespace cli {
namespace {

// "1-13, 2-15, 16-10, 17-11, 14-12"
std::string PlugPins()
{
    std::string pins;
    for (const io::lpt::PlugWire& wire : io::lpt::kLoopbackPlug) {
        if (!pins.empty())
            pins += ", ";
        pins += std::to_string(wire.out);
        pins += '-';
        pins += std::to_string(wire.in);
    }
    return pins;
}

// The option table's help with each fact in braces said from its home.
std::string Filled(std::string help)
{
    const std::pair<std::string_view, std::string> facts[] = {
        {"{plug}", PlugPins()},
        {"{default port}", io::PortLabel(io::kDefaultBase)},
        {"{gap factor}", std::to_string(record::GapRule::kFactor)},
        {"{unreachable}", std::to_string(kExitUnreachable)},
    };
    for (const auto& [mark, words] : facts)
        for (std::size_t at = help.find(mark); at != std::string::npos; at = help.find(mark, at + words.size()))
            help.replace(at, mark.size(), words);
    return help;
}

constexpr std::size_t kHelpColumn = 25;
constexpr std::size_t kWidth = 79;

// The words wrapped into lines that start at the help column and end by the width.
std::string Wrapped(std::string_view words, std::size_t column)
{
    std::string text;
    // at tracks the output column; when it equals the help column, the first word goes in with no
    // leading space and no wrap.
    std::size_t at = column;
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
        // A word wraps only when something already sits on the line, so a word longer than the
        // line is placed alone instead of looping. Example: at column 70, a 9-letter word gives 70
        // + 1 + 9 = 80, which is more than 79, so the word starts a new line at column 25.
        if (at > kHelpColumn && at + 1 + word.size() > kWidth) {
            text += "\n" + std::string(kHelpColumn, ' ');
            at = kHelpColumn;
        } else if (at > kHelpColumn) {
            text += ' ';
            ++at;
        }
        text += word;
        at += word.size();
    }
    return text + "\n";
}

// One entry per option: "  -h, --help" or "      --record FILE", then its help from the column
// on, or from the next line when the name reaches it.
std::string OptionLines()
{
    std::string lines;
    for (const Option& option : Options()) {
        if (!option.heading.empty())
            lines += "\n" + std::string(option.heading) + "\n";
        // An option with a letter starts with "  -x, "; any other gets six spaces, so every long
        // name lines up at column 6.
        std::string entry = option.letter != 0 ? std::string("  -") + option.letter + ", " : std::string(6, ' ');
        entry += "--" + std::string(option.name);
        if (!option.valueName.empty())
            entry += " " + std::string(option.valueName);
        const std::string help = Filled(std::string(option.help));
        // The +2 keeps at least two spaces before the help. An entry of 24 characters or more
        // moves its help to the next line at column 25, while an entry of 23 gets exactly two
        // spaces.
        if (entry.size() + 2 > kHelpColumn)
            entry += "\n" + std::string(kHelpColumn, ' ');
        else
            entry += std::string(kHelpColumn - entry.size(), ' ');
        lines += entry + Wrapped(help, kHelpColumn);
    }
    return lines;
}

// "--record FILE", "--write REG=VALUE...": an option as the synopsis shows it.
std::string Entry(std::string_view name)
{
    const Option* option = FindOption(name);
    std::string entry = "--" + std::string(name);
    if (option != nullptr && !option->valueName.empty())
        entry += " " + std::string(option->valueName);
    if (option != nullptr && option->repeatable)
        entry += "...";
    return entry;
}

// After the panel's line, one for each line of the action table's synopsis: its actions, the
// options they need, then the ones shown in brackets.
std::string Synopsis(const std::string& program)
{
    std::string text = "Usage: " + program + " [OPTION]\n";
    // Synopsis lines are numbered from 1, and the loop ends at the first number no action row
    // uses, so the table's line numbers must run without gaps.
    for (int line = 1;; ++line) {
        std::string actions;
        std::string needs;
        std::vector<std::string_view> shown;
        for (const ActionRow& row : Actions()) {
            if (row.synopsisLine != line)
                continue;
            actions += (actions.empty() ? "" : " | ") + Entry(row.option);
            if (!row.needs.empty())
                needs += " " + Entry(row.needs);
            // Bracketed options are collected without duplicates, in the order they are first
            // seen, across all rows on the line.
            for (std::string_view name : row.synopsis)
                if (std::find(shown.begin(), shown.end(), name) == shown.end())
                    shown.push_back(name);
        }
        if (actions.empty())
            return text;
        text += "  or:  " + program + " " + actions + needs;
        for (std::string_view name : shown)
            text += " [" + Entry(name) + "]";
        text += "\n";
    }
}

}  // namespace

std::string UsageText(std::string_view program)
{
    const std::string name(program);
    // Only the program name vellix-term gets the terminal-only wording; any other name gets the
    // window wording.
    const std::string panel = program == "vellix-term" ? "in the terminal"
                                                         : "in a window, or in the\nterminal when there is no display";
    return Synopsis(name) +
           "Without an option, " + name + " opens the register panel " + panel + ".\n"
           "\n" +
           OptionLines() +
           "\n"
           "--record, --watch and --read never write to any port, and none of these options\n"
           "runs the panel's write test: the port is found without writing. A recording\n"
           "shows every gap in sampling (a wire named gap) and, through ppdev beside the\n"
           "printer driver, lets a waiting print job in and marks that time.\n"
           "\n"
           "Like the panel at start, --ports writes to every candidate port and --loopback\n"
           "to the port it tests; --loopback leaves the registers as it found them.\n"
           "The panel uses the port saved in config.ovm if it answers, else " + io::PortLabel(io::kDefaultBase) + " if it\n"
           "answers, else the lowest port that answers (a first start on a card).\n"
           "\n"
           "Exit status: 0 on success; " + std::to_string(kExitFailed) + " if --ports finds no real port that answers or a\n"
           "--loopback check fails, or a recording cannot be written; " + std::to_string(kExitUsage) + " for a wrong\n"
           "command line or a port that cannot be reached.\n";
}

std::string VersionText(std::string_view program)
{
    return std::string(program) + " " + res::kVersion + "\n";
}

}  // namespace cli
