/*
 * Holds the one table of command-line options, a row of Option per option in the order the usage
 * text lists them, and gives it out whole or one row at a time. Rows whose value is
 * Value::Required name a take function that reads the text into SignalOptions or says what is
 * wrong with it. Yes-or-no options name a pointer to the SignalOptions bool they set, and the rest
 * carry neither. Options returns a span over the table and FindOption scans the same table by full
 * name, so both always see the same rows.
 */
#include "cli/options.h"

namespace cli {
namespace {

// The designated initializers in each row must follow the member order Option declares (name,
// letter, value, take, flag, repeatable, needs, valueName, completion, help, heading), as C++20
// requires. A member a row leaves out keeps its default, so a row without letter has no short form
// and one without take reads no value. The needs of the pre row is the text of another row's name,
// trigger, and only matches if spelled exactly as that name. The heading on the record row opens
// the group of options listed after it.
constexpr Option kOptions[] = {
    {.name = "help", .letter = 'h',
     .help = "show this help and exit"},
    {.name = "version", .letter = 'V',
     .help = "show the name and version and exit"},
    {.name = "ports",
     .help = "list the candidate ports, how each is reached and whether it answers, each port's modes (whether "
             "TriState makes the data lines inputs), the PCI cards and the step that binds one without a driver, "
             "kernel lockdown, and which port the panel would use"},
    {.name = "loopback", .value = Value::Port, .valueName = "[PORT]", .completion = Completion::PortLabels,
     .help = "self-test a port with a loopback plug joining pins {plug}; PORT is a label such as {default port}, by default "
             "the port the panel would use; only real ports: PORT 'simulated' tests the built-in simulated port "
             "instead"},
    {.name = "record", .value = Value::Required, .take = TakeRecordFile, .valueName = "FILE",
     .completion = Completion::Files,
     .help = "sample data, status and control as fast as the way to the port allows and write every change to "
             "FILE: VCD (one wire per pin, for PulseView, sigrok-cli and GTKWave), CSV if FILE ends in .csv, '-' "
             "for standard output; until Ctrl+C, SIGTERM or --for; the file is complete either way",
     .heading = "Signals over time and scripts, on one port:"},
    {.name = "watch",
     .help = "print one line per change until Ctrl+C: microseconds since start, register, old and new value, each "
             "line that changed by name, pin and direction"},
    {.name = "for", .value = Value::Required, .take = TakeDuration, .valueName = "DURATION",
     .help = "stop recording or watching after DURATION, such as 500ms, 10s or 2m"},
    {.name = "rate", .value = Value::Required, .take = TakeRate, .valueName = "HZ",
     .help = "sample HZ times a second, sleeping between samples; without it the recorder samples as fast as "
             "possible and keeps one processor core busy"},
    {.name = "read",
     .help = "print data, status and control on one line"},
    {.name = "write", .value = Value::Required, .take = TakeWrite, .repeatable = true, .valueName = "REG=VALUE",
     .completion = Completion::Registers,
     .help = "write VALUE to REG (data or control), such as data=0x41; repeat it to write several in order. Every "
             "value is written one way: hexadecimal with 0x (0x41), binary with 0b (0b01000001) or decimal (65); a "
             "leading 0 never means octal"},
    {.name = "pulse", .value = Value::Required, .take = TakePulse, .valueName = "REG=VALUE",
     .completion = Completion::Registers,
     .help = "write VALUE, wait --width from the end of that write, write back what was there (at once on Ctrl+C, "
             "SIGTERM or a hang-up) and print the width reached; or LINE=0|1 for one output line at that pin level, "
             "as --set names it (--pulse pin1=0 --width 2ms)"},
    {.name = "width", .value = Value::Required, .take = TakeWidth, .valueName = "DURATION",
     .help = "how long --pulse holds its value, such as 2ms or 500us"},
    {.name = "port", .value = Value::Required, .take = TakePort, .valueName = "PORT",
     .completion = Completion::PortLabels,
     .help = "the port to work on, a label such as {default port} or 'simulated'; by default the saved choice if it is "
             "reached, else the lowest port reached; 'simulated' is one port shared by all of this user's Vellix "
             "programs, and 'demo' is that port with a demo source playing a byte and its strobe, Busy and nAck, a "
             "bouncing switch on PaperEnd and a 2 ms pulse on nError, every 100 ms, for a first recording"},
    {.name = "verbose", .letter = 'v', .flag = &SignalOptions::verbose,
     .help = "say how every port is reached before working on one; without it, only what is wrong is said, and "
             "that claiming a port through ppdev may have set its lines to the kernel's idle state: the kernel "
             "loads them on every claim, and what the port held before cannot be read back"},
    {.name = "force", .flag = &SignalOptions::force,
     .help = "work on the port even where nothing answers there (all three registers read 0xFF), which otherwise "
             "ends the command with status {unreachable}"},
    {.name = "set", .value = Value::Required, .take = TakeSet, .repeatable = true, .valueName = "LINE=0|1",
     .help = "put one output line's pin at 0 or 1, the other lines as they are: a pin such as pin1 or a name such as "
             "Strobe, nStrobe or D0, in any case; the port's inversions are handled; repeat it to set several in order"},
    {.name = "wait", .value = Value::Required, .take = TakeWait, .valueName = "LINE=EVENT",
     .help = "read the line until it does EVENT (rise, fall, high or low, at the pin), such as Busy=fall or pin11=high; "
             "print when and exit 0, or exit 1 when --for runs out first; it writes nothing"},
    {.name = "json", .flag = &SignalOptions::json,
     .help = "with --read or --ports: print the answer as one JSON object"},
    {.name = "gap", .value = Value::Required, .take = TakeGap, .valueName = "DURATION",
     .help = "mark an interval between two samples as a gap when it is longer than DURATION (1ms by default) and "
             "{gap factor} times the typical interval; the file, the summary, the progress line and --watch show the same gaps"},
    {.name = "format", .value = Value::Required, .take = TakeFormat, .valueName = "csv|vcd",
     .help = "write the recording as CSV or VCD; by default CSV if FILE ends in .csv, else VCD, also on standard "
             "output"},
    {.name = "gtkw", .value = Value::Required, .take = TakeGtkw, .valueName = "FILE",
     .completion = Completion::Files,
     .help = "also write a GTKWave save file that opens the VCD recording with every line in pin order and the data "
             "lines as a bus in hex: gtkwave FILE"},
    {.name = "trigger", .value = Value::Required, .take = TakeTrigger, .valueName = "LINE=rise|fall|high|low",
     .help = "record or watch nothing until LINE (a pin such as pin11, or a line such as Busy or nAck) does that, at "
             "the pin's level; the file's times count from its first sample"},
    {.name = "pre", .value = Value::Required, .take = TakePre, .needs = "trigger", .valueName = "DURATION",
     .help = "with --trigger, keep the DURATION before it too (in a ring of bounded memory)"},
    {.name = "until", .value = Value::Required, .take = TakeUntil, .valueName = "LINE=rise|fall|high|low",
     .help = "after the trigger, end the recording or watch at the first sample where LINE does that"},
};

}  // namespace

// The array is a namespace-scope constant with static storage, so the span stays valid for the
// whole run and has one element per row, twenty-four in all.
std::span<const Option> Options()
{
    // The array converts to the span with its length taken from its type, so adding a row needs no
    // count kept anywhere else.
    return kOptions;
}

// Compares name with each row's name exactly: case counts, no leading dashes are stripped and
// short letters are not searched, so "help" finds its row while "--help" and "h" do not. The names
// are all distinct and none is empty, so the first match is the only one and an empty name finds
// nothing.
const Option* FindOption(std::string_view name)
{
    for (const Option& option : kOptions)
        if (option.name == name)
            return &option;
    // Reached when no row has that name; the caller gets nullptr rather than a message.
    return nullptr;
}

}  // namespace cli
