// Reading the command line: every option, their combinations, and every way to get it wrong.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::Action;

// One command line and what ParseCommandLine must make of it. The defaults let successful cases
// name only the arguments and the action, with no port where none was given.
struct Case {
    std::vector<std::string_view> args;
    Action action;
    // Compared with command.port only by EachCommandLineMeansWhatItSays; the first error table
    // checks for no port directly.
    std::optional<std::uint16_t> port = std::nullopt;
    // The success table checks that this is empty, so a successful parse must leave no message
    // behind.
    std::string error = "";  // the error in full, for Action::Error
};

// Renders arguments for failure messages, each in brackets so that empty strings and trailing
// spaces stay visible: {"--loopback", ""} shows as " [--loopback] []", and no arguments at all as
// "(none)".
std::string Show(const std::vector<std::string_view>& args)
{
    std::string text;
    for (std::string_view arg : args)
        text += " [" + std::string(arg) + "]";
    return text.empty() ? "(none)" : text;
}

// Every line here must parse without error, to the action and port given, in the order the
// arguments appear.
TEST(CommandLine, EachCommandLineMeansWhatItSays)
{
    // Cases without a port expect std::nullopt through the member default. The hexadecimal labels
    // vary the case of the prefix and digits and include or drop the leading zero.
    const Case cases[] = {
        {{}, Action::Panel},
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"-V"}, Action::Version},
        {{"--ports"}, Action::Ports},
        {{"--loopback"}, Action::Loopback},
        {{"--loopback", "0x0378"}, Action::Loopback, 0x378},
        {{"--loopback=0x0378"}, Action::Loopback, 0x378},
        {{"--loopback=0xD010"}, Action::Loopback, 0xD010},
        {{"--loopback", "0xd010"}, Action::Loopback, 0xD010},
        {{"--loopback", "0X3bc"}, Action::Loopback, 0x3BC},
        {{"0x0278", "--loopback"}, Action::Loopback, 0x278},      // operands and options in any order
        {{"--loopback", "--", "0x0278"}, Action::Loopback, 0x278},
        // Unambiguous abbreviations, as GNU getopt takes them.
        {{"--he"}, Action::Help},
        {{"--vers"}, Action::Version},
        {{"--loop=0x0378"}, Action::Loopback, 0x378},
        // Help and version win over the actions, help over version.
        {{"-hV"}, Action::Help},
        {{"-Vh"}, Action::Help},
        {{"--version", "--help"}, Action::Help},
        {{"--ports", "--version"}, Action::Version},
        {{"--loopback", "0x0378", "--help"}, Action::Help},
        {{"--ports", "--loopback", "--help"}, Action::Help},
        // Repeating an option changes nothing.
        {{"--ports", "--ports"}, Action::Ports},
        {{"--loopback", "--loopback=0x0378"}, Action::Loopback, 0x378},
        // "--" ends the options: what follows is an operand, even if it looks like an option.
        {{"--"}, Action::Panel},
        {{"--ports", "--"}, Action::Ports},
        {{"--rec", "a.vcd"}, Action::Record},
        {{"--read"}, Action::Read},
    };
    // The action, the port and the empty error are each checked with EXPECT, so one failure does
    // not hide the others.
    for (const Case& c : cases) {
        // The vector form takes the arguments without a program name, unlike the argc and argv
        // form tested below.
        const cli::CommandLine command = cli::ParseCommandLine(c.args);
        // command.error is appended so that an unexpected Action::Error explains itself.
        EXPECT_EQ(command.action, c.action) << Show(c.args) << ": " << command.error;
        EXPECT_EQ(command.port, c.port) << Show(c.args);
        EXPECT_EQ(command.error, "") << Show(c.args);
    }
}

// Every line here must fail, and the message is compared in full, quoting and escaping included. A
// control character in an argument appears as \x and two hexadecimal digits, so '\a' becomes
// '\x07' and a newline '\x0A'.
TEST(CommandLine, AWrongCommandLineNamesWhatIsWrong)
{
    // Abbreviation rules apply to errors too: '--p' matches several long options and is ambiguous,
    // while '--helpme' is longer than --help and so matches nothing.
    const Case cases[] = {
        {{"--bogus"}, Action::Error, {}, "unknown option '--bogus'"},
        {{"-x"}, Action::Error, {}, "unknown option '-x'"},
        {{"-hx"}, Action::Error, {}, "unknown option '-x'"},
        // -v is --verbose, which says how the ports are reached before a command; the version is -V.
        {{"-v"}, Action::Error, {}, "--verbose goes with --record, --watch, --read, --write, --pulse, --set or --wait"},
        {{"--HELP"}, Action::Error, {}, "unknown option '--HELP'"},
        {{"--bogus=1"}, Action::Error, {}, "unknown option '--bogus'"},
        {{"--=0x0378"}, Action::Error, {}, "unknown option '--=0x0378'"},
        {{"---help"}, Action::Error, {}, "unknown option '---help'"},
        {{"--helpme"}, Action::Error, {}, "unknown option '--helpme'"},
        {{"--p"}, Action::Error, {}, "ambiguous option '--p'"},  // --ports, --pulse, --port
        {{"--por"}, Action::Error, {}, "ambiguous option '--por'"},
        {{"--help=yes"}, Action::Error, {}, "option '--help' takes no value"},
        {{"--ports=0x0378"}, Action::Error, {}, "option '--ports' takes no value"},
        {{"--version="}, Action::Error, {}, "option '--version' takes no value"},
        // Stray arguments: an operand is only ever the port of --loopback.
        {{"foo"}, Action::Error, {}, "stray argument 'foo'"},
        {{"0x0378"}, Action::Error, {}, "stray argument '0x0378'"},
        {{"-"}, Action::Error, {}, "stray argument '-'"},
        {{""}, Action::Error, {}, "stray argument ''"},
        {{"--", "--help"}, Action::Error, {}, "stray argument '--help'"},
        {{"--ports", "0x0378"}, Action::Error, {}, "stray argument '0x0378'"},
        {{"--loopback", "0x0378", "0x0278"}, Action::Error, {}, "stray argument '0x0278'"},
        {{"--loopback=0x0378", "0x0278"}, Action::Error, {}, "stray argument '0x0278'"},
        {{"--loopback=0x0378", "--loopback=0x0278"}, Action::Error, {}, "more than one port given: '0x0278'"},
        // Port labels that are not labels.
        {{"--loopback", "378"}, Action::Error, {}, "'378' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "888"}, Action::Error, {}, "'888' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "0x"}, Action::Error, {}, "'0x' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "0x0378 "}, Action::Error, {}, "'0x0378 ' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", " 0x0378"}, Action::Error, {}, "' 0x0378' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "0x10000"}, Action::Error, {}, "'0x10000' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "0x37G"}, Action::Error, {}, "'0x37G' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "+0x378"}, Action::Error, {}, "'+0x378' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "-"}, Action::Error, {}, "'-' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback="}, Action::Error, {}, "'' is not a port label (such as 0x0378, or simulated)"},
        {{"--loopback", "0x03\n78"}, Action::Error, {}, "'0x03\\x0A78' is not a port label (such as 0x0378, or simulated)"},
        // An option in place of the port is an option: the port is optional.
        {{"--loopback", "--bogus"}, Action::Error, {}, "unknown option '--bogus'"},
        // Two actions at once.
        {{"--ports", "--loopback"}, Action::Error, {}, "--ports and --loopback cannot be used together"},
        // Any error wins, over help too, and the first one is named.
        {{"--help", "--bogus"}, Action::Error, {}, "unknown option '--bogus'"},
        {{"--bogus", "--help"}, Action::Error, {}, "unknown option '--bogus'"},
        {{"--version", "stray"}, Action::Error, {}, "stray argument 'stray'"},
        {{"--first", "--second"}, Action::Error, {}, "unknown option '--first'"},
        {{"--bell\a"}, Action::Error, {}, "unknown option '--bell\\x07'"},
    };
    for (const Case& c : cases) {
        const cli::CommandLine command = cli::ParseCommandLine(c.args);
        EXPECT_EQ(command.action, Action::Error) << Show(c.args);
        EXPECT_EQ(command.error, c.error) << Show(c.args);
        // An error must leave no port behind, even when a valid one was read before the failure,
        // as with --loopback=0x0378 followed by a second port.
        EXPECT_EQ(command.port, std::nullopt) << Show(c.args);
    }
}

// The argc and argv form must skip argv[0]; otherwise "vellix" would count as a stray argument and
// the second call would not yield Action::Panel.
TEST(CommandLine, ReadsArgvAfterTheProgramName)
{
    // argc counts the program name but not the closing nullptr, as in main.
    const char* const argv[] = {"vellix", "--loopback", "0x0278", nullptr};
    const cli::CommandLine command = cli::ParseCommandLine(3, argv);
    EXPECT_EQ(command.action, Action::Loopback);
    EXPECT_EQ(command.port, 0x278);

    const char* const alone[] = {"vellix", nullptr};
    // With only the program name there is nothing to read, which gives the default panel action.
    EXPECT_EQ(cli::ParseCommandLine(1, alone).action, Action::Panel);
}

// Tests ParsePortLabel alone. The prefix 0x or 0X is required, then one to four hexadecimal digits
// in either case, so 0x0000 and 0xFFFF bound the range and five digits fail even when the value
// would fit, as "0x00000" shows.
TEST(PortLabel, TakesZeroXAndOneToFourHexDigits)
{
    const struct {
        std::string_view text;
        std::optional<std::uint16_t> port;
    } cases[] = {
        {"0x0378", 0x378}, {"0x378", 0x378}, {"0x03BC", 0x3BC}, {"0x03bc", 0x3BC}, {"0XD010", 0xD010},
        {"0x1", 0x1},      {"0xFFFF", 0xFFFF}, {"0x0000", 0x0},
        {"", std::nullopt}, {"0x", std::nullopt}, {"0x00000", std::nullopt}, {"x0378", std::nullopt},
        {"00378", std::nullopt}, {"0x-378", std::nullopt}, {"0x 378", std::nullopt}, {"0b0101", std::nullopt},
    };
    // The text is quoted in the failure message so that the empty case is visible.
    for (const auto& c : cases)
        EXPECT_EQ(cli::ParsePortLabel(c.text), c.port) << "'" << c.text << "'";
}

// The options that read, write and record the registers, and the values they take.
TEST(SignalOptions, EachCommandLineTakesItsValues)
{
    using namespace std::chrono_literals;
    using io::lpt::kControl;
    using io::lpt::kData;
    // Expected signal options for one command line. Fields a case does not set keep SignalOptions'
    // defaults, so a parser that fills a field the loop compares without being asked fails.
    struct SignalCase {
        std::vector<std::string_view> args;
        Action action;
        cli::SignalOptions signals;
    };
    // Builds a SignalOptions from its defaults and applies one change, so each case states only
    // what differs. The lambdas set several fields in one expression with the comma operator.
    const auto With = [](auto change) {
        cli::SignalOptions options;
        change(options);
        return options;
    };
    // {"--record", "--watch"} shows that a value-taking option swallows the next argument whole,
    // even one that looks like an option. The writes list keeps the given order and repeats, and
    // --width=1.5us becomes 1500ns.
    const SignalCase cases[] = {
        {{"--record", "a.vcd"}, Action::Record, With([](auto& o) { o.recordFile = "a.vcd"; })},
        {{"--record=a.csv", "--for", "500ms"}, Action::Record,
         With([](auto& o) { o.recordFile = "a.csv", o.duration = 500ms; })},
        {{"--for=2m", "--record", "-", "--rate", "50k"}, Action::Record,
         With([](auto& o) { o.recordFile = "-", o.duration = 2min, o.rate = 50e3; })},
        {{"--record", "--watch"}, Action::Record, With([](auto& o) { o.recordFile = "--watch"; })},
        {{"--watch"}, Action::Watch, {}},
        {{"--watch", "--for", "10s", "--port", "0xD010"}, Action::Watch,
         With([](auto& o) { o.duration = 10s, o.port = 0xD010; })},
        {{"--read", "--port=simulated"}, Action::Read, With([](auto& o) { o.builtIn = cli::BuiltInPort::Simulated; })},
        {{"--write", "data=0x41", "--write=control=4", "--write", "data=0b1"}, Action::Write,
         With([](auto& o) { o.writes = {{kData, 0x41}, {kControl, 0x04}, {kData, 0x01}}; })},
        {{"--pulse", "control=0x0D", "--width", "2ms"}, Action::Pulse,
         With([](auto& o) { o.pulse = cli::RegisterValue{kControl, 0x0D}, o.width = 2ms; })},
        {{"--width=1.5us", "--pulse=data=255"}, Action::Pulse,
         With([](auto& o) { o.pulse = cli::RegisterValue{kData, 0xFF}, o.width = 1500ns; })},
    };
    // Each field is compared on its own, rather than the structs as wholes, so a failure names the
    // field that differs.
    for (const SignalCase& c : cases) {
        const cli::CommandLine command = cli::ParseCommandLine(c.args);
        EXPECT_EQ(command.action, c.action) << Show(c.args) << ": " << command.error;
        EXPECT_EQ(command.signals.recordFile, c.signals.recordFile) << Show(c.args);
        EXPECT_EQ(command.signals.duration, c.signals.duration) << Show(c.args);
        EXPECT_EQ(command.signals.rate, c.signals.rate) << Show(c.args);
        EXPECT_EQ(command.signals.writes, c.signals.writes) << Show(c.args);
        EXPECT_EQ(command.signals.pulse, c.signals.pulse) << Show(c.args);
        EXPECT_EQ(command.signals.width, c.signals.width) << Show(c.args);
        EXPECT_EQ(command.signals.port, c.signals.port) << Show(c.args);
        EXPECT_EQ(command.signals.builtIn, c.signals.builtIn) << Show(c.args);
    }
}

// Every option that names a line takes the same spellings, through the one parser: a pin, the
// panel's name or the schematic's, in any case; levels at the pin. Values follow one rule.
TEST(SignalOptions, LinesAndValuesAreSpelledOneWayForEveryOption)
{
    // One line-naming case: pin and high are read only when action is not Action::Error, and
    // otherwise error is expected to be empty.
    struct LineCase {
        std::vector<std::string_view> args;
        Action action;
        int pin;     // of the line taken
        bool high;   // the level asked for (--set, --pulse)
        std::string error;
    };
    // Names match in any case ("NAUTOFEED", "nstrobe"), and "auto" also names pin 14. For --set
    // and --pulse the level is the pin's, so Strobe=1 asks for high. --wait cases leave high
    // false, since the loop never checks it for Action::Wait.
    const LineCase cases[] = {
        {{"--set", "pin1=0"}, Action::Set, 1, false, ""},
        {{"--set", "Strobe=1"}, Action::Set, 1, true, ""},
        {{"--set", "nstrobe=0"}, Action::Set, 1, false, ""},
        {{"--set", "D7=1"}, Action::Set, 9, true, ""},
        {{"--set", "nSelectIn=1"}, Action::Set, 17, true, ""},
        {{"--pulse", "pin1=0", "--width", "2ms"}, Action::Pulse, 1, false, ""},
        {{"--pulse", "NAUTOFEED=0", "--width", "2ms"}, Action::Pulse, 14, false, ""},
        {{"--set", "auto=1"}, Action::Set, 14, true, ""},
        {{"--wait", "Busy=fall"}, Action::Wait, 11, false, ""},
        {{"--wait", "pin11=HIGH", "--for", "1s"}, Action::Wait, 11, false, ""},
        {{"--wait", "nAck=rise"}, Action::Wait, 10, false, ""},
        {{"--set", "Busy=1"}, Action::Error, 0, false,
         "'Busy' is an input (pin 11, the status register): only outputs can be set"},
        {{"--pulse", "pin10=1", "--width", "1ms"}, Action::Error, 0, false,
         "'pin10' is an input (pin 10, the status register): only outputs can be set"},
        {{"--set", "pin18=1"}, Action::Error, 0, false,
         "'pin18' is not a line (a pin such as pin11, or a name such as Busy, nAck or Strobe)"},
        {{"--set", "pin1=high"}, Action::Error, 0, false,
         "'pin1=high' does not end in =0 or =1, the pin's level (such as pin1=0)"},
        {{"--wait", "Busy=0"}, Action::Error, 0, false,
         "'Busy=0' does not end in =rise, =fall, =high or =low (such as Busy=fall)"},
        {{"--wait", "Busy=fall", "--wait", "nAck=rise"}, Action::Error, 0, false,
         "more than one line to wait for: 'nAck=rise'"},
    };
    for (const LineCase& c : cases) {
        const cli::CommandLine command = cli::ParseCommandLine(c.args);
        EXPECT_EQ(command.action, c.action) << Show(c.args) << ": " << command.error;
        EXPECT_EQ(command.error, c.error) << Show(c.args);
        // Error cases stop after the message check, since their signals hold no line to inspect.
        if (c.action == Action::Error)
            continue;
        const cli::SignalOptions& o = command.signals;
        // The line sits in a different place for each action: the first of sets for --set,
        // pulseLine for --pulse and wait for --wait. at(0) throws rather than read from an empty
        // sets.
        const io::lpt::Line* line = c.action == Action::Set     ? o.sets.at(0).line
                                    : c.action == Action::Pulse ? o.pulseLine->line
                                                                : o.wait->line;
        // Different spellings of one line must land on the same pin, as Strobe, nstrobe and pin1
        // all give 1.
        EXPECT_EQ(line->pin, c.pin) << Show(c.args);
        if (c.action == Action::Set) {
            EXPECT_EQ(o.sets[0].high, c.high) << Show(c.args);
        } else if (c.action == Action::Pulse) {
            EXPECT_EQ(o.pulseLine->high, c.high) << Show(c.args);
        }
    }
    // One rule for values: 0x hexadecimal, 0b binary, else decimal; a leading 0 is no octal.
    struct ValueCase {
        std::string_view text;
        std::optional<std::uint8_t> value;
    };
    // The pairs show the rule: "041" is decimal 41, not octal 33. "0b2" and "0x100" fail, the
    // first for a digit outside its base and the second for being more than a byte, and "-1" fails
    // because no sign is taken.
    for (const ValueCase& c : {ValueCase{"data=0x41", 0x41}, {"data=65", 65}, {"data=0b01000001", 0x41},
                               {"data=041", 41}, {"data=0X41", 0x41}, {"data=41", 41}, {"data=0b2", std::nullopt},
                               {"data=0x100", std::nullopt}, {"data=-1", std::nullopt}}) {
        const auto parsed = cli::ParseRegisterValue(c.text);
        // Only parsed->value is compared, not the register, so each result reduces to its byte or
        // to nullopt.
        EXPECT_EQ(parsed ? std::optional<std::uint8_t>(parsed->value) : std::nullopt, c.value) << c.text;
    }
}

// Every line here is an error, and only the action and the full message are checked. Register
// names take lower case only, as "Data=1" fails, while line names take any case.
TEST(SignalOptions, AWrongValueOrCombinationIsNamed)
{
    // --record with nothing after it lacks its value, but "--record=" has an empty file name, and
    // each gets its own message. The duration example differs by option: --for shows 500ms, 10s or
    // 2m, --width shows 2ms, 500us or 1s, and --gap shows 1ms, 500us or 10ms.
    const Case cases[] = {
        {{"--record"}, Action::Error, {}, "option '--record' needs a value"},
        {{"--record="}, Action::Error, {}, "--record needs a file name, or - for standard output"},
        {{"--record", "a", "--record", "b"}, Action::Error, {}, "more than one file to record to: 'b'"},
        {{"--record", "a", "--for", "10"}, Action::Error, {}, "'10' is not a duration (such as 500ms, 10s or 2m)"},
        {{"--record", "a", "--for", "0s"}, Action::Error, {}, "'0s' is not a duration (such as 500ms, 10s or 2m)"},
        {{"--record", "a", "--rate", "fast"}, Action::Error, {},
         "'fast' is not a rate in samples per second (such as 1000, 50k or 1M)"},
        {{"--write", "data=256"}, Action::Error, {}, "'data=256' is not a register and a byte (such as data=0x41 or control=0x04)"},
        {{"--write", "data"}, Action::Error, {}, "'data' is not a register and a byte (such as data=0x41 or control=0x04)"},
        {{"--write", "Data=1"}, Action::Error, {}, "'Data=1' is not a register and a byte (such as data=0x41 or control=0x04)"},
        {{"--write", "data=0x"}, Action::Error, {}, "'data=0x' is not a register and a byte (such as data=0x41 or control=0x04)"},
        {{"--write", "data=0b102"}, Action::Error, {}, "'data=0b102' is not a register and a byte (such as data=0x41 or control=0x04)"},
        {{"--write", "status=0x80"}, Action::Error, {}, "the status register cannot be written: 'status=0x80'"},
        {{"--pulse", "data=1"}, Action::Error, {}, "--pulse needs --width, such as --width 2ms"},
        {{"--pulse", "data=1", "--pulse", "data=2", "--width", "1ms"}, Action::Error, {}, "more than one pulse given: 'data=2'"},
        {{"--pulse", "data=1", "--width", "wide"}, Action::Error, {}, "'wide' is not a duration (such as 2ms, 500us or 1s)"},
        {{"--read", "--port", "378"}, Action::Error, {}, "'378' is not a port label (such as 0x0378, or simulated)"},
        {{"--read", "--port", "0x378", "--port", "0x278"}, Action::Error, {}, "more than one port given: '0x278'"},
        // Every value given twice is an error, as a second --port is: none silently keeps the last.
        {{"--record", "a", "--for", "1s", "--for", "2s"}, Action::Error, {}, "more than one duration given: '2s'"},
        {{"--watch", "--rate", "1k", "--rate", "2k"}, Action::Error, {}, "more than one rate given: '2k'"},
        {{"--pulse", "data=1", "--width", "1ms", "--width", "2ms"}, Action::Error, {}, "more than one width given: '2ms'"},
        // Values without the action they belong to.
        {{"--for", "1s"}, Action::Error, {}, "--for goes with --record, --watch or --wait"},
        {{"--write", "data=1", "--json"}, Action::Error, {}, "--json goes with --read or --ports"},
        {{"--read", "--force", "--ports"}, Action::Error, {}, "--ports and --read cannot be used together"},
        {{"--read", "--rate", "1k"}, Action::Error, {}, "--rate goes with --record or --watch"},
        {{"--write", "data=1", "--width", "1ms"}, Action::Error, {}, "--width goes with --pulse"},
        {{"--port", "0x0378"}, Action::Error, {}, "--port goes with --record, --watch, --read, --write, --pulse, --set or --wait"},
        {{"--loopback", "--port", "0x0378"}, Action::Error, {}, "--port goes with --record, --watch, --read, --write, --pulse, --set or --wait"},
        {{"--read", "--gap", "2ms"}, Action::Error, {}, "--gap goes with --record or --watch"},
        {{"--read", "--trigger", "Busy=rise"}, Action::Error, {}, "--trigger goes with --record or --watch"},
        {{"--watch", "--pre", "1ms"}, Action::Error, {}, "--pre goes with --trigger"},
        {{"--watch", "--format", "csv"}, Action::Error, {}, "--format goes with --record"},
        {{"--watch", "--gtkw", "g.gtkw"}, Action::Error, {}, "--gtkw goes with --record"},
        {{"--record", "a", "--format", "xml"}, Action::Error, {}, "'xml' is not a recording format (csv or vcd)"},
        {{"--record", "a", "--gap", "0"}, Action::Error, {}, "'0' is not a duration (such as 1ms, 500us or 10ms)"},
        {{"--read", "--port", "demo", "--port", "simulated"}, Action::Error, {}, "more than one port given: 'simulated'"},
        // One action at a time.
        {{"--record", "a", "--watch"}, Action::Error, {}, "--record and --watch cannot be used together"},
        {{"--read", "--write", "data=1"}, Action::Error, {}, "--read and --write cannot be used together"},
        {{"--pulse", "data=1", "--width", "1ms", "--ports"}, Action::Error, {}, "--ports and --pulse cannot be used together"},
        // The first error is named, and a bad value wins over help.
        {{"--write", "x=1", "--bogus"}, Action::Error, {}, "'x=1' is not a register and a byte (such as data=0x41 or control=0x04)"},
        {{"--help", "--for", "1y"}, Action::Error, {}, "'1y' is not a duration (such as 500ms, 10s or 2m)"},
    };
    for (const Case& c : cases) {
        const cli::CommandLine command = cli::ParseCommandLine(c.args);
        EXPECT_EQ(command.action, Action::Error) << Show(c.args);
        // Help wins over an invalid combination, as the check below shows, but not over a bad
        // value such as "1y" in the last case above.
        EXPECT_EQ(command.error, c.error) << Show(c.args);
    }
    // Help still wins over a combination that would be wrong.
    EXPECT_EQ(cli::ParseCommandLine(std::vector<std::string_view>{"--read", "--watch", "--help"}).action, Action::Help);
}

}  // namespace
