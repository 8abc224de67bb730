// Signals to record without hardware, as a logic analyser's demo device plays them: every cycle
// a program writes a byte and strobes it, a printer answers with Busy and its acknowledge, a
// switch bounces when pressed and released, and a 2 ms trigger pulse comes on nError. Levels are
// pin levels, a function of the time since the demo began, so that every process that looks at
// the shared simulated port sees the same edges at the same time.
#pragma once

#include <chrono>
#include <cstdint>

#include "io/waveform_inputs.h"

namespace io::demo {

// The demo repeats with this period.
inline constexpr std::chrono::nanoseconds kCycle = std::chrono::milliseconds(100);

// The byte on the data lines at t: 'A' in the first cycle, 'B' in the next ... 'Z', and again,
// each written kByteAt into its cycle.
std::uint8_t Data(std::chrono::nanoseconds t);
// Whether nStrobe (pin 1) is low at t.
bool StrobeLow(std::chrono::nanoseconds t);
// The inputs the demo drives (Busy, nAck, PaperEnd with the switch, nError with the trigger
// pulse), over one cycle from 0; the loopback plug's wire from nStrobe keeps Select.
const std::vector<Waveform>& Inputs();

// The registers of a port as the demo leaves them at t, from the latches another program wrote
// and the inputs the plug would give: data and nStrobe replaced, the driven inputs replaced.
std::uint8_t DataRegister(std::chrono::nanoseconds t);
std::uint8_t ControlRegister(std::uint8_t control, std::chrono::nanoseconds t);
std::uint8_t StatusRegister(std::uint8_t status, std::chrono::nanoseconds t);

}  // namespace io::demo
