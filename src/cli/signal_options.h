// The values of the options that read, write and record the port's registers: --record FILE,
// --for DURATION, --rate HZ, --watch, --read, --write REG=VALUE, --pulse REG=VALUE,
// --width DURATION, --port LABEL. Each Take function reads one option's value into the options,
// or says what is wrong with it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "io/line_names.h"
#include "io/register_map.h"

namespace cli {

// A register and a byte for it: "data=0x41", "control=0x04".
struct RegisterValue {
    io::lpt::Offset reg = io::lpt::kData;
    std::uint8_t value = 0;
    friend bool operator==(const RegisterValue&, const RegisterValue&) = default;
};

// The port --port or --loopback names when it is none of the real ones.
enum class BuiltInPort {
    None,       // a real port by its label, or none named
    Simulated,  // "simulated": the built-in simulated port, one per user
    Demo,       // "demo": that port with the demo source playing on it
};

// An option's value taken, or what is wrong with it.
using Taken = base::Result<void>;

struct SignalOptions {
    std::string recordFile;                             // --record; "-" is standard output
    std::optional<std::chrono::nanoseconds> duration;   // --for
    std::optional<double> rate;                         // --rate, samples per second
    std::vector<RegisterValue> writes;                  // --write, in the order given
    std::optional<RegisterValue> pulse;                 // --pulse REG=VALUE
    std::optional<io::lpt::LineLevel> pulseLine;        // --pulse LINE=0|1
    std::vector<io::lpt::LineLevel> sets;               // --set, in the order given
    std::optional<io::lpt::LineCondition> wait;         // --wait
    std::optional<std::chrono::nanoseconds> width;      // --width
    std::optional<std::uint16_t> port;                  // --port LABEL: a real port
    BuiltInPort builtIn = BuiltInPort::None;            // --port simulated, or demo
    std::optional<std::chrono::nanoseconds> gapFloor;   // --gap
    std::string format;                                 // --format: "csv" or "vcd"; empty for the default
    std::string gtkwFile;                               // --gtkw: a GTKWave save file for the recording
    std::optional<io::lpt::LineCondition> trigger;      // --trigger
    std::optional<std::chrono::nanoseconds> pre;        // --pre
    std::optional<io::lpt::LineCondition> until;        // --until
    bool verbose = false;                               // -v, --verbose: the start-up lines always
    bool force = false;                                 // --force: go on where nothing answers
    bool json = false;                                  // --json: --read and --ports answer in JSON
};

Taken TakeRecordFile(SignalOptions& options, std::string_view value);
Taken TakeDuration(SignalOptions& options, std::string_view value);
Taken TakeRate(SignalOptions& options, std::string_view value);
Taken TakeWrite(SignalOptions& options, std::string_view value);
Taken TakePulse(SignalOptions& options, std::string_view value);
Taken TakeWidth(SignalOptions& options, std::string_view value);
Taken TakeSet(SignalOptions& options, std::string_view value);
Taken TakeWait(SignalOptions& options, std::string_view value);
Taken TakePort(SignalOptions& options, std::string_view value);
Taken TakeGap(SignalOptions& options, std::string_view value);
Taken TakeFormat(SignalOptions& options, std::string_view value);
Taken TakeGtkw(SignalOptions& options, std::string_view value);
Taken TakeTrigger(SignalOptions& options, std::string_view value);
Taken TakePre(SignalOptions& options, std::string_view value);
Taken TakeUntil(SignalOptions& options, std::string_view value);
// A port label into port, or "simulated" into builtIn, as --port and --loopback take it.
Taken TakePortLabel(std::optional<std::uint16_t>& port, BuiltInPort& builtIn, std::string_view value);

// "data=0x41", "control=4", "data=0b01000001": a register that can be written and a byte in hex,
// decimal or binary.
std::optional<RegisterValue> ParseRegisterValue(std::string_view text);

// A line's condition ("Busy=fall") or level ("pin1=0") as an option takes it; on failure, what
// is wrong, naming the option's value, in the same words for every option that names a line.
base::Result<io::lpt::LineCondition> ParseLineConditionOption(std::string_view text);
base::Result<io::lpt::LineLevel> ParseLineLevelOption(std::string_view text);

}  // namespace cli
