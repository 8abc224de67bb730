#include "cli/command_line.h"

#include <algorithm>
#include <set>
#include <vector>

#include "cli/quote.h"

namespace cli {
namespace {

// Exact name first, so that a future option whose name is the prefix of another still works.
const Option* FindLongOption(std::string_view name, bool& ambiguous)
{
    ambiguous = false;
    const Option* found = nullptr;
    for (const Option& option : Options()) {
        if (option.name == name)
            return &option;
        if (!name.empty() && option.name.substr(0, name.size()) == name) {
            ambiguous = found != nullptr;
            found = &option;
        }
    }
    return ambiguous ? nullptr : found;
}

const Option* FindLetter(char letter)
{
    for (const Option& option : Options())
        if (option.letter != 0 && option.letter == letter)
            return &option;
    return nullptr;
}

// "--record, --watch or --wait": the actions an option goes with, in the action table's order.
std::string ActionsTaking(std::string_view option)
{
    std::vector<std::string_view> names;
    for (const ActionRow& row : Actions())
        if (GoesWith(row, option))
            names.push_back(row.option);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string("--") + std::string(names[i]);
    return text;
}

class Parser {
public:
    CommandLine Parse(std::span<const std::string_view> args)
    {
        bool optionsEnded = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-')
                m_operands.push_back(arg);
            else if (arg == "--")
                optionsEnded = true;
            else if (arg.substr(0, 2) == "--")
                i += LongArgument(arg, i + 1 < args.size() ? &args[i + 1] : nullptr) ? 1 : 0;
            else
                ShortGroup(arg);
        }
        return Result();
    }

private:
    void Fail(std::string error)
    {
        if (m_error.empty())
            m_error = std::move(error);
    }

    // True if the option took next as its value.
    bool LongArgument(std::string_view arg, const std::string_view* next)
    {
        const std::string_view body = arg.substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        bool ambiguous = false;
        const Option* option = FindLongOption(name, ambiguous);
        if (option == nullptr) {
            // The name alone, as the user typed it; all of "--=x", which has none.
            const std::string_view shown = name.empty() ? arg : arg.substr(0, 2 + name.size());
            Fail((ambiguous ? "ambiguous option " : "unknown option ") + QuoteArgument(shown));
            return false;
        }
        Given(*option);
        if (option->value == Value::Required) {
            if (equals == std::string_view::npos && next == nullptr) {
                Fail("option '--" + std::string(option->name) + "' needs a value");
                return false;
            }
            const std::string_view value = equals != std::string_view::npos ? body.substr(equals + 1) : *next;
            if (const Taken taken = option->take(m_signals, value); !taken)
                Fail(taken.Why());
            return equals == std::string_view::npos;
        }
        if (equals == std::string_view::npos)
            return false;
        const std::string_view value = body.substr(equals + 1);
        if (option->value != Value::Port)
            Fail("option '--" + std::string(option->name) + "' takes no value");
        else
            Port(value);
        return false;
    }

    void ShortGroup(std::string_view arg)
    {
        // Only options without a value have a letter, so a group is letters alone.
        for (char c : arg.substr(1)) {
            const Option* option = FindLetter(c);
            if (option == nullptr) {
                Fail("unknown option " + QuoteArgument(std::string("-") + c));
                continue;
            }
            Given(*option);
        }
    }

    void Given(const Option& option)
    {
        m_given.insert(option.name);
        if (option.flag != nullptr)
            m_signals.*option.flag = true;
        if (option.value == Value::Port)
            m_portOption = true;
        if (const ActionRow* row = ActionAskedBy(option.name))
            m_actions.insert(row);
    }

    bool WasGiven(std::string_view name) const { return m_given.count(name) != 0; }

    void Port(std::string_view text)
    {
        if (const Taken taken = TakePortLabel(m_port, m_builtIn, text); !taken)
            Fail(taken.Why());
    }

    // The actions asked for, the one that wins first.
    std::vector<const ActionRow*> Asked() const
    {
        std::vector<const ActionRow*> asked(m_actions.begin(), m_actions.end());
        std::sort(asked.begin(), asked.end(),
                  [](const ActionRow* a, const ActionRow* b) { return a->precedence < b->precedence; });
        return asked;
    }

    CommandLine Result()
    {
        // The one operand is the port of the option that takes one; anywhere else an operand is a
        // mistake.
        for (std::string_view operand : m_operands) {
            if (m_portOption && !m_port && m_builtIn == BuiltInPort::None)
                Port(operand);
            else
                Fail("stray argument " + QuoteArgument(operand));
        }
        const std::vector<const ActionRow*> asked = Asked();
        const ActionRow& row = asked.empty() ? RowOf(Action::Panel) : *asked.front();
        if (row.runs != Runs::Answer)
            CheckCombination(asked, row);

        CommandLine command;
        if (!m_error.empty()) {
            command.action = Action::Error;
            command.error = m_error;
            return command;
        }
        command.action = row.action;
        // The port goes to the action whose option takes it, not to one that won over it.
        const Option* asking = FindOption(row.option);
        if (asking != nullptr && asking->value == Value::Port) {
            command.simulated = m_builtIn == BuiltInPort::Simulated;
            command.port = m_port;
        }
        command.signals = std::move(m_signals);
        return command;
    }

    // One action at a time, and each option that only gives a value with an action it goes with.
    void CheckCombination(const std::vector<const ActionRow*>& asked, const ActionRow& row)
    {
        if (asked.size() > 1) {
            Fail("--" + std::string(asked[0]->option) + " and --" + std::string(asked[1]->option) +
                 " cannot be used together");
            return;
        }
        for (const Option& option : Options()) {
            if (!WasGiven(option.name) || ActionAskedBy(option.name) != nullptr)
                continue;
            if (!GoesWith(row, option.name))
                Fail("--" + std::string(option.name) + " goes with " + ActionsTaking(option.name));
            else if (!option.needs.empty() && !WasGiven(option.needs))
                Fail("--" + std::string(option.name) + " goes with --" + std::string(option.needs));
        }
        if (!row.needs.empty() && !WasGiven(row.needs))
            Fail("--" + std::string(row.option) + " needs --" + std::string(row.needs) + ", such as --" +
                 std::string(row.needs) + " " + std::string(row.needsExample));
    }

    std::set<const ActionRow*> m_actions;  // the actions asked for
    std::set<std::string_view> m_given;    // the long options given, by name
    SignalOptions m_signals;
    std::vector<std::string_view> m_operands;
    bool m_portOption = false;  // an option was given that takes the operand as its port
    std::optional<std::uint16_t> m_port;
    BuiltInPort m_builtIn = BuiltInPort::None;
    std::string m_error;
};

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args)
{
    return Parser().Parse(args);
}

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace cli
