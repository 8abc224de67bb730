/*
 * Turns the text of each register, line, timing, format and port option into fields of
 * SignalOptions, or into a message that quotes the value given. Bytes go through ParseByte, lines
 * through io::lpt's parsers, durations and rates through units' parsers. Each Take function fills
 * one field: some refuse a second value, others keep the last one given, and the lists append.
 * Line faults are worded once, in LineProblem, so --wait, --trigger, --until, --set and --pulse
 * name a bad line the same way.
 */
#include "cli/signal_options.h"

#include <cstdio>

#include "base/hex_digit.h"
#include "cli/port_label.h"
#include "cli/quote.h"
#include "io/candidate_ports.h"
#include "units/parse_quantity.h"

namespace cli {
namespace {

// 0x41, 65 or 0b01000001; nothing above 255.
std::optional<std::uint8_t> ParseByte(std::string_view text)
{
    // A prefix counts only when something follows it; text of exactly "0x" stays in base 10 and is
    // judged digit by digit.
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        base = 16, text.remove_prefix(2);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B'))
        base = 2, text.remove_prefix(2);
    // Eight digits hold a full binary byte, and eight hex digits still fit a 32-bit unsigned, so
    // value cannot wrap before the check below.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        // A digit at or above the base is refused: "0b12" fails at 2, and "1F" fails in base 10.
        // For "0x41" the loop gives 4*16+1 = 65.
        const int digit = base::HexDigit(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
    }
    // "256" or "0x100" fit in eight digits but not in a byte.
    if (value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::string RegisterValueProblem(std::string_view text)
{
    // With no '=', find gives npos and the whole text is looked up. A name that is the status
    // register is a real register that cannot be written, so it gets its own message.
    if (io::lpt::FindRegister(text.substr(0, text.find('='))) == io::lpt::kStatus)
        return "the status register cannot be written: " + QuoteArgument(text);
    return QuoteArgument(text) + " is not a register and a byte (such as data=0x41 or control=0x04)";
}

std::string LineProblem(std::string_view text, io::lpt::LineFault fault)
{
    // An unknown line quotes only the part before '=', the name at fault; a bad event or level
    // quotes the whole value. None gives an empty message.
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

base::Result<io::lpt::LineCondition> ParseLineConditionOption(std::string_view text)
{
    io::lpt::LineFault fault = io::lpt::LineFault::None;
    const auto condition = io::lpt::ParseLineCondition(text, fault);
    if (!condition)
        return base::Problem{LineProblem(text, fault)};
    return *condition;
}

base::Result<io::lpt::LineLevel> ParseLineLevelOption(std::string_view text)
{
    io::lpt::LineFault fault = io::lpt::LineFault::None;
    const auto level = io::lpt::ParseLineLevel(text, fault);
    if (!level)
        return base::Problem{LineProblem(text, fault)};
    return *level;
}

std::optional<RegisterValue> ParseRegisterValue(std::string_view text)
{
    // Without '=' there is no register and byte.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::optional<io::lpt::Offset> reg = io::lpt::FindRegister(text.substr(0, equals));
    // The status register is read only.
    if (!reg || *reg == io::lpt::kStatus)
        return std::nullopt;
    RegisterValue result;
    result.reg = *reg;
    // "data=" leaves empty text, which ParseByte refuses.
    const std::optional<std::uint8_t> value = ParseByte(text.substr(equals + 1));
    if (!value)
        return std::nullopt;
    result.value = *value;
    return result;
}

namespace {

// A line's condition into where it goes.
Taken TakeCondition(std::optional<io::lpt::LineCondition>& into, std::string_view value)
{
    // Overwrites whatever into held; TakeWait refuses a second --wait before calling here, while
    // --trigger and --until keep the last.
    auto condition = ParseLineConditionOption(value);
    if (!condition)
        return base::Problem{condition.Why()};
    into = *condition;
    return {};
}

}  // namespace

Taken TakeRecordFile(SignalOptions& options, std::string_view value)
{
    // "-" passes here and means standard output; only the empty name and a second file are
    // refused.
    if (value.empty())
        return base::Problem{"--record needs a file name, or - for standard output"};
    if (!options.recordFile.empty())
        return base::Problem{"more than one file to record to: " + QuoteArgument(value)};
    options.recordFile = value;
    return {};
}

Taken TakeDuration(SignalOptions& options, std::string_view value)
{
    const auto duration = units::ParseDuration(value);
    if (!duration)
        return base::Problem{QuoteArgument(value) + " is not a duration (such as 500ms, 10s or 2m)"};
    if (options.duration)
        return base::Problem{"more than one duration given: " + QuoteArgument(value)};
    options.duration = duration;
    return {};
}

Taken TakeRate(SignalOptions& options, std::string_view value)
{
    const auto rate = units::ParseRate(value);
    if (!rate)
        return base::Problem{QuoteArgument(value) + " is not a rate in samples per second (such as 1000, 50k or 1M)"};
    if (options.rate)
        return base::Problem{"more than one rate given: " + QuoteArgument(value)};
    options.rate = rate;
    return {};
}

Taken TakeWrite(SignalOptions& options, std::string_view value)
{
    const auto write = ParseRegisterValue(value);
    if (!write)
        return base::Problem{RegisterValueProblem(value)};
    options.writes.push_back(*write);
    return {};
}

namespace {

// An output line at a pin level: the inputs are the status register's, which nothing writes.
base::Result<io::lpt::LineLevel> OutputLevel(std::string_view value)
{
    // A parse failure passes through with its own words; a line that parsed is refused only when
    // it belongs to the status register, and the message names its pin.
    auto level = ParseLineLevelOption(value);
    if (level && level->line->reg == io::lpt::kStatus)
        return base::Problem{QuoteArgument(value.substr(0, value.find('='))) + " is an input (pin " +
                             std::to_string(level->line->pin) + ", the status register): only outputs can be set"};
    return level;
}

bool NamesRegister(std::string_view value)
{
    // Decides which form a --pulse takes: "status=1" names a register, so it goes to
    // ParseRegisterValue and is refused as read only rather than as a line.
    return io::lpt::FindRegister(value.substr(0, value.find('='))).has_value();
}

}  // namespace

Taken TakePulse(SignalOptions& options, std::string_view value)
{
    // pulse and pulseLine exclude each other: one --pulse in either form.
    if (options.pulse || options.pulseLine)
        return base::Problem{"more than one pulse given: " + QuoteArgument(value)};
    if (NamesRegister(value)) {
        const auto pulse = ParseRegisterValue(value);
        if (!pulse)
            return base::Problem{RegisterValueProblem(value)};
        options.pulse = pulse;
        return {};
    }
    const auto level = OutputLevel(value);
    if (!level)
        return base::Problem{level.Why()};
    options.pulseLine = *level;
    return {};
}

Taken TakeSet(SignalOptions& options, std::string_view value)
{
    // Appended in order and never checked for repeats; RunSignalCommand's Set writes them in this
    // order, so a later level for the same line wins.
    const auto level = OutputLevel(value);
    if (!level)
        return base::Problem{level.Why()};
    options.sets.push_back(*level);
    return {};
}

Taken TakeWait(SignalOptions& options, std::string_view value)
{
    if (options.wait)
        return base::Problem{"more than one line to wait for: " + QuoteArgument(value)};
    return TakeCondition(options.wait, value);
}

Taken TakeWidth(SignalOptions& options, std::string_view value)
{
    const auto width = units::ParseDuration(value);
    if (!width)
        return base::Problem{QuoteArgument(value) + " is not a duration (such as 2ms, 500us or 1s)"};
    if (options.width)
        return base::Problem{"more than one width given: " + QuoteArgument(value)};
    options.width = width;
    return {};
}

Taken TakeGap(SignalOptions& options, std::string_view value)
{
    // A second --gap replaces the first.
    const auto floor = units::ParseDuration(value);
    if (!floor)
        return base::Problem{QuoteArgument(value) + " is not a duration (such as 1ms, 500us or 10ms)"};
    options.gapFloor = floor;
    return {};
}

Taken TakeFormat(SignalOptions& options, std::string_view value)
{
    // The empty field, left when --format is not given, stands for the default.
    if (value != "csv" && value != "vcd")
        return base::Problem{QuoteArgument(value) + " is not a recording format (csv or vcd)"};
    options.format = value;
    return {};
}

Taken TakeGtkw(SignalOptions& options, std::string_view value)
{
    // Unlike --record, "-" is refused: the save file is always a file.
    if (value.empty() || value == "-")
        return base::Problem{"--gtkw needs a file name"};
    options.gtkwFile = value;
    return {};
}

Taken TakeTrigger(SignalOptions& options, std::string_view value)
{
    return TakeCondition(options.trigger, value);
}

Taken TakePre(SignalOptions& options, std::string_view value)
{
    const auto pre = units::ParseDuration(value);
    if (!pre)
        return base::Problem{QuoteArgument(value) + " is not a duration (such as 500us, 10ms or 1s)"};
    options.pre = pre;
    return {};
}

Taken TakeUntil(SignalOptions& options, std::string_view value)
{
    return TakeCondition(options.until, value);
}

Taken TakePortLabel(std::optional<std::uint16_t>& port, BuiltInPort& builtIn, std::string_view value)
{
    // "simulated" is taken by name; anything else must parse as a port label.
    const bool named = value == kSimulatedPortName;
    const auto label = ParsePortLabel(value);
    if (!named && !label)
        return base::Problem{QuoteArgument(value) + " is not a port label (such as " + io::PortLabel(io::kDefaultBase) +
                             ", or " + std::string(kSimulatedPortName) + ")"};
    // Checked after the value itself, so a malformed second port reports its text first. A real
    // port and the simulated one count alike.
    if (port || builtIn != BuiltInPort::None)
        return base::Problem{"more than one port given: " + QuoteArgument(value)};
    port = label;
    builtIn = named ? BuiltInPort::Simulated : BuiltInPort::None;
    return {};
}

Taken TakePort(SignalOptions& options, std::string_view value)
{
    // "demo" goes through the simulated port's path, sharing its repeat check, then becomes Demo.
    // That call can only fail on a repeat, and its message would quote "simulated", so the message
    // is written again around "demo".
    if (value != kDemoPortName)
        return TakePortLabel(options.port, options.builtIn, value);
    if (!TakePortLabel(options.port, options.builtIn, kSimulatedPortName))
        return base::Problem{"more than one port given: " + QuoteArgument(value)};
    options.builtIn = BuiltInPort::Demo;
    return {};
}

}  // namespace cli
