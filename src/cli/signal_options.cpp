#include "cli/signal_options.h"

#include <cstdio>

#include "base/hex_digit.h"
#include "cli/port_label.h"
#include "cli/quote.h"
#include "units/parse_quantity.h"

namespace cli {
namespace {

// 0x41, 65 or 0b01000001; nothing above 255.
std::optional<std::uint8_t> ParseByte(std::string_view text)
{
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        base = 16, text.remove_prefix(2);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B'))
        base = 2, text.remove_prefix(2);
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        const int digit = base::HexDigit(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
    }
    if (value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::string RegisterValueProblem(std::string_view text)
{
    if (text.substr(0, text.find('=')) == "status")
        return "the status register cannot be written: " + QuoteArgument(text);
    return QuoteArgument(text) + " is not a register and a byte (such as data=0x41 or control=0x04)";
}

std::string LineProblem(std::string_view text, io::lpt::LineFault fault)
{
    switch (fault) {
    case io::lpt::LineFault::NoSuchLine:
        return QuoteArgument(text.substr(0, text.find('='))) +
               " is not a line (a pin such as pin11, or a name such as Busy, nAck or Strobe)";
    case io::lpt::LineFault::BadEvent:
        return QuoteArgument(text) + " does not end in =rise, =fall, =high or =low (such as Busy=fall)";
    case io::lpt::LineFault::BadLevel:
        return QuoteArgument(text) + " does not end in =0 or =1, the pin's level (such as pin1=0)";
    case io::lpt::LineFault::None: break;
    }
    return {};
}

}  // namespace

std::optional<io::lpt::LineCondition> ParseLineConditionOption(std::string_view text, std::string& problem)
{
    io::lpt::LineFault fault = io::lpt::LineFault::None;
    auto condition = io::lpt::ParseLineCondition(text, fault);
    problem = LineProblem(text, fault);
    return condition;
}

std::optional<io::lpt::LineLevel> ParseLineLevelOption(std::string_view text, std::string& problem)
{
    io::lpt::LineFault fault = io::lpt::LineFault::None;
    auto level = io::lpt::ParseLineLevel(text, fault);
    problem = LineProblem(text, fault);
    return level;
}

std::string_view RegisterName(io::lpt::Offset reg)
{
    return reg == io::lpt::kData ? "data" : reg == io::lpt::kStatus ? "status" : "control";
}

std::optional<RegisterValue> ParseRegisterValue(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = text.substr(0, equals);
    RegisterValue result;
    if (name == "data")
        result.reg = io::lpt::kData;
    else if (name == "control")
        result.reg = io::lpt::kControl;
    else
        return std::nullopt;
    const std::optional<std::uint8_t> value = ParseByte(text.substr(equals + 1));
    if (!value)
        return std::nullopt;
    result.value = *value;
    return result;
}

std::string TakeRecordFile(SignalOptions& options, std::string_view value)
{
    if (value.empty())
        return "--record needs a file name, or - for standard output";
    if (!options.recordFile.empty())
        return "more than one file to record to: " + QuoteArgument(value);
    options.recordFile = value;
    return {};
}

std::string TakeDuration(SignalOptions& options, std::string_view value)
{
    const auto duration = units::ParseDuration(value);
    if (!duration)
        return QuoteArgument(value) + " is not a duration (such as 500ms, 10s or 2m)";
    if (options.duration)
        return "more than one duration given: " + QuoteArgument(value);
    options.duration = duration;
    return {};
}

std::string TakeRate(SignalOptions& options, std::string_view value)
{
    const auto rate = units::ParseRate(value);
    if (!rate)
        return QuoteArgument(value) + " is not a rate in samples per second (such as 1000, 50k or 1M)";
    if (options.rate)
        return "more than one rate given: " + QuoteArgument(value);
    options.rate = rate;
    return {};
}

std::string TakeWrite(SignalOptions& options, std::string_view value)
{
    const auto write = ParseRegisterValue(value);
    if (!write)
        return RegisterValueProblem(value);
    options.writes.push_back(*write);
    return {};
}

namespace {

// An output line at a pin level: the inputs are the status register's, which nothing writes.
std::optional<io::lpt::LineLevel> OutputLevel(std::string_view value, std::string& problem)
{
    const auto level = ParseLineLevelOption(value, problem);
    if (level && level->line->reg == io::lpt::kStatus) {
        problem = QuoteArgument(value.substr(0, value.find('='))) + " is an input (pin " +
                  std::to_string(level->line->pin) + ", the status register): only outputs can be set";
        return std::nullopt;
    }
    return level;
}

bool NamesRegister(std::string_view value)
{
    const std::string_view name = value.substr(0, value.find('='));
    return name == "data" || name == "control" || name == "status";
}

}  // namespace

std::string TakePulse(SignalOptions& options, std::string_view value)
{
    if (options.pulse || options.pulseLine)
        return "more than one pulse given: " + QuoteArgument(value);
    if (NamesRegister(value)) {
        const auto pulse = ParseRegisterValue(value);
        if (!pulse)
            return RegisterValueProblem(value);
        options.pulse = pulse;
        return {};
    }
    std::string problem;
    options.pulseLine = OutputLevel(value, problem);
    return problem;
}

std::string TakeSet(SignalOptions& options, std::string_view value)
{
    std::string problem;
    if (const auto level = OutputLevel(value, problem))
        options.sets.push_back(*level);
    return problem;
}

std::string TakeWait(SignalOptions& options, std::string_view value)
{
    if (options.wait)
        return "more than one line to wait for: " + QuoteArgument(value);
    std::string problem;
    options.wait = ParseLineConditionOption(value, problem);
    return problem;
}

std::string TakeWidth(SignalOptions& options, std::string_view value)
{
    const auto width = units::ParseDuration(value);
    if (!width)
        return QuoteArgument(value) + " is not a duration (such as 2ms, 500us or 1s)";
    if (options.width)
        return "more than one width given: " + QuoteArgument(value);
    options.width = width;
    return {};
}

std::string TakeGap(SignalOptions& options, std::string_view value)
{
    const auto floor = units::ParseDuration(value);
    if (!floor)
        return QuoteArgument(value) + " is not a duration (such as 1ms, 500us or 10ms)";
    options.gapFloor = floor;
    return {};
}

std::string TakeFormat(SignalOptions& options, std::string_view value)
{
    if (value != "csv" && value != "vcd")
        return QuoteArgument(value) + " is not a recording format (csv or vcd)";
    options.format = value;
    return {};
}

std::string TakeGtkw(SignalOptions& options, std::string_view value)
{
    if (value.empty() || value == "-")
        return "--gtkw needs a file name";
    options.gtkwFile = value;
    return {};
}

std::string TakeTrigger(SignalOptions& options, std::string_view value)
{
    std::string problem;
    options.trigger = ParseLineConditionOption(value, problem);
    return problem;
}

std::string TakePre(SignalOptions& options, std::string_view value)
{
    const auto pre = units::ParseDuration(value);
    if (!pre)
        return QuoteArgument(value) + " is not a duration (such as 500us, 10ms or 1s)";
    options.pre = pre;
    return {};
}

std::string TakeUntil(SignalOptions& options, std::string_view value)
{
    std::string problem;
    options.until = ParseLineConditionOption(value, problem);
    return problem;
}

std::string TakePortLabel(std::optional<std::uint16_t>& port, BuiltInPort& builtIn, std::string_view value)
{
    const bool named = value == kSimulatedPortName;
    const auto label = ParsePortLabel(value);
    if (!named && !label)
        return QuoteArgument(value) + " is not a port label (such as 0x0378, or simulated)";
    if (port || builtIn != BuiltInPort::None)
        return "more than one port given: " + QuoteArgument(value);
    port = label;
    builtIn = named ? BuiltInPort::Simulated : BuiltInPort::None;
    return {};
}

std::string TakePort(SignalOptions& options, std::string_view value)
{
    if (value != kDemoPortName)
        return TakePortLabel(options.port, options.builtIn, value);
    std::string problem = TakePortLabel(options.port, options.builtIn, kSimulatedPortName);
    if (!problem.empty())
        return "more than one port given: " + QuoteArgument(value);
    options.builtIn = BuiltInPort::Demo;
    return problem;
}

}  // namespace cli
