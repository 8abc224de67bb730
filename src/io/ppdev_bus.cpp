#include "io/ppdev_bus.h"

#include "io/candidate_ports.h"
#include "io/port_facts.h"
#include "io/port_survey.h"
#include "io/register_map.h"

#include <algorithm>
#include <cerrno>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <utility>

namespace io {
namespace {

using lpt::kControl;
using lpt::kData;
using lpt::kDirection;
// PPWCONTROL writes only Strobe, AutoFeed, Init and SelectIn; the direction has its own call.
using lpt::kControlLines;
static_assert(kControlLines == (PARPORT_CONTROL_STROBE | PARPORT_CONTROL_AUTOFD | PARPORT_CONTROL_INIT |
                                PARPORT_CONTROL_SELECT));

// A claim that waits for a port another program holds through ppdev holds back every ppdev call
// on the machine, the holder's release too, until it gives up. So a claim is asked for only when
// the kernel says nobody holds the port. (A watcher does not let the port go to have it claimed: a claim interrupted in the kernel's
// queue is handed the port later, and Debian 12's kernel was seen to fault when that queue was
// walked after such claims, so claims are never retried from the queue.)
constexpr std::chrono::microseconds kLookAgain{200};

}  // namespace

int ClaimWhenFree(SystemCalls& sys, int fd, const std::string& device, std::chrono::milliseconds within)
{
    // Where the kernel does not say who holds the port, the claim waits its whole deadline.
    if (!SaysWhoHolds(sys, device))
        return sys.IoctlWithin(fd, PPCLAIM, nullptr, within);
    std::chrono::microseconds spent{0};
    while (!PortHolder(sys, device).empty()) {
        if (spent >= within)
            return -EINTR;
        sys.Sleep(kLookAgain);
        spent += kLookAgain;
    }
    // Taken meanwhile by another, the port is waited for once, for what is left of the time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(within - spent);
    return sys.IoctlWithin(fd, PPCLAIM, nullptr, std::max(left, std::chrono::milliseconds(1)));
}

PpdevBus::PpdevBus(SystemCalls& sys, std::vector<Port> ports, ControlReads controlReads)
    : m_sys(sys), m_controlReads(controlReads)
{
    for (Port& port : ports)
        m_ports.push_back({std::move(port)});
}

PpdevBus::~PpdevBus()
{
    // Closing releases the claim. A PPRELEASE call could wait for ever: the kernel lets one ppdev
    // call run at a time, and a program still waiting to claim this very port keeps that turn
    // until we let go; closing needs no turn.
    for (Held& held : m_ports)
        m_sys.Close(held.port.fd);
}

PpdevBus::Held* PpdevBus::Find(std::uint16_t port, std::uint16_t& offset)
{
    return const_cast<Held*>(std::as_const(*this).Find(port, offset));
}

const PpdevBus::Held* PpdevBus::Find(std::uint16_t port, std::uint16_t& offset) const
{
    for (const Held& held : m_ports) {
        if (port >= held.port.base && port - held.port.base < kRegistersPerPort) {
            offset = static_cast<std::uint16_t>(port - held.port.base);
            return &held;
        }
    }
    return nullptr;
}

std::uint8_t PpdevBus::In(std::uint16_t port)
{
    std::uint16_t offset = 0;
    Held* held = Find(port, offset);
    if (held == nullptr)
        return 0xFF;  // no port there: an undriven bus reads high
    if (offset == kControl) {
        // Until we write them, the lines are what the kernel's driver left, which a probe must be
        // able to give back. The direction cannot be read back; the driver's own is forward.
        if (!held->controlKnown || m_controlReads == ControlReads::Asked) {
            unsigned char lines = 0;
            if (m_sys.Ioctl(held->port.fd, PPRCONTROL, &lines) == 0)
                held->control = static_cast<std::uint8_t>((held->control & kDirection) | (lines & kControlLines));
            held->controlKnown = true;
        }
        return held->control;
    }

    unsigned char value = 0xFF;
    const unsigned long request = offset == kData ? PPRDATA : PPRSTATUS;
    if (m_sys.Ioctl(held->port.fd, request, &value) < 0)
        return 0xFF;
    return value;
}

void PpdevBus::Out(std::uint16_t port, std::uint8_t value)
{
    std::uint16_t offset = 0;
    Held* held = Find(port, offset);
    if (held == nullptr)
        return;
    if (offset == kData) {
        unsigned char data = value;
        m_sys.Ioctl(held->port.fd, PPWDATA, &data);
    } else if (offset == kControl) {
        held->control = value;
        held->controlKnown = true;
        unsigned char lines = value & kControlLines;
        m_sys.Ioctl(held->port.fd, PPWCONTROL, &lines);
        int reverse = (value & kDirection) != 0 ? 1 : 0;
        m_sys.Ioctl(held->port.fd, PPDATADIR, &reverse);
    }
    // The status register is read-only.
}

std::string PpdevBus::WayTo(std::uint16_t base) const
{
    std::uint16_t offset = 0;
    const Held* held = Find(base, offset);
    return held != nullptr ? held->port.device : DescribeUnreached(base);
}

bool PpdevBus::Yield(std::uint16_t base)
{
    for (Held& held : m_ports) {
        if (held.port.base != base || !held.port.shared)
            continue;
        if (held.self.empty())
            held.self = PortHolder(m_sys, held.port.device);
        // The kernel says 1 when we had to wait for the port to come back. When the driver it
        // handed the port to ran to its end before we asked again (one processor: it runs as
        // soon as it is woken), the call returns 0 and only the switch away from us tells.
        const long switchesBefore = m_sys.ThreadSwitches();
        const int result = m_sys.Ioctl(held.port.fd, PPYIELD, nullptr);
        if (result <= 0 && m_sys.ThreadSwitches() == switchesBefore)
            return false;
        std::string others;
        for (const std::string& name : RegisteredDrivers(m_sys, held.port.device))
            if (name != held.self)
                others += (others.empty() ? "" : ", ") + name;
        // A switch with nobody else registered was the scheduler's, not a lending.
        if (result <= 0 && others.empty() && !held.self.empty())
            return false;
        held.lentTo = others;
        return true;
    }
    return false;
}

std::string PpdevBus::LentTo(std::uint16_t base) const
{
    for (const Held& held : m_ports)
        if (held.port.base == base)
            return held.lentTo;
    return {};
}

namespace {

PpdevClaim Refused(const char* step, int error)
{
    PpdevClaim claim;
    claim.step = step;
    claim.error = error;
    return claim;
}

// The outcome of a claim on fd by that step: the descriptor kept when it succeeded (rc 0), else
// closed, and the step and its errno named.
PpdevClaim Claimed(SystemCalls& sys, int fd, int rc, const char* step, bool shared)
{
    if (rc < 0) {
        sys.Close(fd);
        return Refused(step, -rc);
    }
    PpdevClaim claim;
    claim.fd = fd;
    claim.shared = shared;
    return claim;
}

}  // namespace

PpdevClaim ClaimPpdevPort(SystemCalls& sys, const std::string& device, ClaimKind kind)
{
    int fd = sys.Open(device);
    if (fd < 0)
        return Refused("open", -fd);
    if (kind == ClaimKind::Shared)
        return Claimed(sys, fd, ClaimWhenFree(sys, fd, device), "shared claim", true);
    int rc = sys.Ioctl(fd, PPEXCL, nullptr);
    if (rc == 0)
        rc = sys.IoctlWithin(fd, PPCLAIM, nullptr, kClaimDeadline);
    const PpdevClaim exclusive = Claimed(sys, fd, rc, "claim", false);
    // ENXIO or EBUSY: another driver registered first. The exclusive wish sticks to the
    // descriptor, so the shared claim needs a fresh one. A claim that waited out its deadline
    // is not tried again: a shared one would wait just the same.
    if (exclusive.fd >= 0 || (exclusive.error != ENXIO && exclusive.error != EBUSY))
        return exclusive;
    fd = sys.Open(device);
    if (fd < 0)
        return Refused("open", -fd);
    return Claimed(sys, fd, sys.IoctlWithin(fd, PPCLAIM, nullptr, kClaimDeadline), "shared claim", true);
}

}  // namespace io
