#include "io/demo_source.h"

#include "io/register_map.h"

namespace io::demo {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// Within each cycle: the byte is written, then strobed; the printer raises Busy during the
// strobe, takes the byte for a while, pulses nAck low and lowers Busy with nAck's rise. Real
// strobes and acknowledges last microseconds; these last long enough that a view sampling every
// 50 us catches each several times and shows them in order.
constexpr nanoseconds kByteAt = 29ms;
constexpr nanoseconds kStrobeAt = 30ms;
constexpr nanoseconds kStrobeWidth = 200us;
constexpr nanoseconds kBusyAfter = 100us;  // after the strobe's fall
constexpr nanoseconds kAckAt = 2300us;     // after the strobe's fall
constexpr nanoseconds kAckWidth = 200us;

nanoseconds InCycle(nanoseconds t)
{
    return t % kCycle;
}

}  // namespace

std::uint8_t Data(nanoseconds t)
{
    const std::int64_t cycle = t / kCycle - (InCycle(t) < kByteAt ? 1 : 0);
    return cycle < 0 ? 0x00 : static_cast<std::uint8_t>('A' + cycle % 26);
}

bool StrobeLow(nanoseconds t)
{
    return InCycle(t) >= kStrobeAt && InCycle(t) < kStrobeAt + kStrobeWidth;
}

const std::vector<Waveform>& Inputs()
{
    static const std::vector<Waveform> inputs = {
        {lpt::kBusy, false, {kStrobeAt + kBusyAfter, kStrobeAt + kAckAt + kAckWidth}},
        {lpt::kAck, true, {kStrobeAt + kAckAt, kStrobeAt + kAckAt + kAckWidth}},
        // The switch to ground through a pull-up: bounces when pressed at 10 ms, settles high,
        // bounces again when released at 60 ms.
        {lpt::kPaperEnd, false, {10ms, 10ms + 40us, 10ms + 100us, 10ms + 180us, 10ms + 300us, 60ms, 60ms + 60us,
                                 60ms + 150us}},
        {lpt::kError, true, {80ms, 82ms}},
    };
    return inputs;
}

std::uint8_t DataRegister(nanoseconds t)
{
    return Data(t);
}

std::uint8_t ControlRegister(std::uint8_t control, nanoseconds t)
{
    // nStrobe is inverted at the connector: the bit is set while the pin is low.
    return static_cast<std::uint8_t>(StrobeLow(t) ? control | lpt::kStrobe : control & ~lpt::kStrobe);
}

std::uint8_t StatusRegister(std::uint8_t status, nanoseconds t)
{
    for (const Waveform& input : Inputs()) {
        // Busy is the one status input that the port inverts.
        const bool bitSet = input.HighAt(InCycle(t)) != (input.statusBit == lpt::kBusy);
        status = static_cast<std::uint8_t>(bitSet ? status | input.statusBit : status & ~input.statusBit);
    }
    return status;
}

}  // namespace io::demo
