#include "cli/options.h"

#include <array>

namespace cli {
namespace {

constexpr std::array<Option, 24> kOptions{{
    {"help", 'h', Action::Help, Value::None, nullptr, {}, Completion::Nothing, "show this help and exit", {}},
    {"version", 'V', Action::Version, Value::None, nullptr, {}, Completion::Nothing,
     "show the name and version and exit", {}},
    {"ports", 0, Action::Ports, Value::None, nullptr, {}, Completion::Nothing,
     "list the candidate ports, how each is reached and whether it answers, each port's modes (whether "
     "TriState makes the data lines inputs), the PCI cards and the step that binds one without a driver, "
     "kernel lockdown, and which port the panel would use",
     {}},
    {"loopback", 0, Action::Loopback, Value::Port, nullptr, "[PORT]", Completion::PortLabels,
     "self-test a port with a loopback plug joining pins {plug}; PORT is a label such as {default port}, by default "
     "the port the panel would use; only real ports: PORT 'simulated' tests the built-in simulated port "
     "instead",
     {}},
    {"record", 0, Action::Record, Value::Required, TakeRecordFile, "FILE", Completion::Files,
     "sample data, status and control as fast as the way to the port allows and write every change to "
     "FILE: VCD (one wire per pin, for PulseView, sigrok-cli and GTKWave), CSV if FILE ends in .csv, '-' "
     "for standard output; until Ctrl+C, SIGTERM or --for; the file is complete either way",
     "Signals over time and scripts, on one port:"},
    {"watch", 0, Action::Watch, Value::None, nullptr, {}, Completion::Nothing,
     "print one line per change until Ctrl+C: microseconds since start, register, old and new value, each "
     "line that changed by name, pin and direction",
     {}},
    {"for", 0, Action::Panel, Value::Required, TakeDuration, "DURATION", Completion::Nothing,
     "stop recording or watching after DURATION, such as 500ms, 10s or 2m", {}},
    {"rate", 0, Action::Panel, Value::Required, TakeRate, "HZ", Completion::Nothing,
     "sample HZ times a second, sleeping between samples; without it the recorder samples as fast as "
     "possible and keeps one processor core busy", {}},
    {"read", 0, Action::Read, Value::None, nullptr, {}, Completion::Nothing,
     "print data, status and control on one line", {}},
    {"write", 0, Action::Write, Value::Required, TakeWrite, "REG=VALUE", Completion::Registers,
     "write VALUE to REG (data or control), such as data=0x41; repeat it to write several in order. Every "
     "value is written one way: hexadecimal with 0x (0x41), binary with 0b (0b01000001) or decimal (65); a "
     "leading 0 never means octal",
     {}},
    {"pulse", 0, Action::Pulse, Value::Required, TakePulse, "REG=VALUE", Completion::Registers,
     "write VALUE, wait --width from the end of that write, write back what was there (at once on Ctrl+C, "
     "SIGTERM or a hang-up) and print the width reached; or LINE=0|1 for one output line at that pin level, "
     "as --set names it (--pulse pin1=0 --width 2ms)",
     {}},
    {"width", 0, Action::Panel, Value::Required, TakeWidth, "DURATION", Completion::Nothing,
     "how long --pulse holds its value, such as 2ms or 500us", {}},
    {"port", 0, Action::Panel, Value::Required, TakePort, "PORT", Completion::PortLabels,
     "the port to work on, a label such as {default port} or 'simulated'; by default the saved choice if it is "
     "reached, else the lowest port reached; 'simulated' is one port shared by all of this user's Vellix "
     "programs, and 'demo' is that port with a demo source playing a byte and its strobe, Busy and nAck, a "
     "bouncing switch on PaperEnd and a 2 ms pulse on nError, every 100 ms, for a first recording",
     {}},
    {"verbose", 'v', Action::Panel, Value::None, nullptr, {}, Completion::Nothing,
     "say how every port is reached before working on one; without it, only what is wrong is said, and "
     "that claiming a port through ppdev may have set its lines to the kernel's idle state: the kernel "
     "loads them on every claim, and what the port held before cannot be read back",
     {}},
    {"force", 0, Action::Panel, Value::None, nullptr, {}, Completion::Nothing,
     "work on the port even where nothing answers there (all three registers read 0xFF), which otherwise "
     "ends the command with status {unreachable}",
     {}},
    {"set", 0, Action::Set, Value::Required, TakeSet, "LINE=0|1", Completion::Nothing,
     "put one output line's pin at 0 or 1, the other lines as they are: a pin such as pin1 or a name such as "
     "Strobe, nStrobe or D0, in any case; the port's inversions are handled; repeat it to set several in order",
     {}},
    {"wait", 0, Action::Wait, Value::Required, TakeWait, "LINE=EVENT", Completion::Nothing,
     "read the line until it does EVENT (rise, fall, high or low, at the pin), such as Busy=fall or pin11=high; "
     "print when and exit 0, or exit 1 when --for runs out first; it writes nothing",
     {}},
    {"json", 0, Action::Panel, Value::None, nullptr, {}, Completion::Nothing,
     "with --read or --ports: print the answer as one JSON object", {}},
    {"gap", 0, Action::Panel, Value::Required, TakeGap, "DURATION", Completion::Nothing,
     "mark an interval between two samples as a gap when it is longer than DURATION (1ms by default) and "
     "{gap factor} times the typical interval; the file, the summary, the progress line and --watch show the same gaps",
     {}},
    {"format", 0, Action::Panel, Value::Required, TakeFormat, "csv|vcd", Completion::Nothing,
     "write the recording as CSV or VCD; by default CSV if FILE ends in .csv, else VCD, also on standard "
     "output",
     {}},
    {"gtkw", 0, Action::Panel, Value::Required, TakeGtkw, "FILE", Completion::Files,
     "also write a GTKWave save file that opens the VCD recording with every line in pin order and the data "
     "lines as a bus in hex: gtkwave FILE",
     {}},
    {"trigger", 0, Action::Panel, Value::Required, TakeTrigger, "LINE=rise|fall|high|low", Completion::Nothing,
     "record or watch nothing until LINE (a pin such as pin11, or a line such as Busy or nAck) does that, at "
     "the pin's level; the file's times count from its first sample",
     {}},
    {"pre", 0, Action::Panel, Value::Required, TakePre, "DURATION", Completion::Nothing,
     "with --trigger, keep the DURATION before it too (in a ring of bounded memory)", {}},
    {"until", 0, Action::Panel, Value::Required, TakeUntil, "LINE=rise|fall|high|low", Completion::Nothing,
     "after the trigger, end the recording or watch at the first sample where LINE does that", {}},
}};

}  // namespace

std::span<const Option> Options()
{
    return kOptions;
}

}  // namespace cli
