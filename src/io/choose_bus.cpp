#include "io/choose_bus.h"

#include "io/candidate_ports.h"
#include "io/direct_bus.h"
#include "io/kernel_ports.h"
#include "io/port_facts.h"
#include "io/register_map.h"
#include "io/ppdev_bus.h"
#include "io/privileges.h"
#include "io/routing_bus.h"
#include "io/shared_simulated_port.h"
#include "io/simulated_port.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <system_error>

namespace io {
namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kPortInstructions = true;
#else
constexpr bool kPortInstructions = false;
#endif

// Per legacy base: 0 if ioperm granted its range, else the errno. A card the kernel knows is left
// to its driver, through ppdev, which mediates every access (but see RequestCardRanges). Each
// range is asked for on its own, so that a refusal of one leaves the others usable.
// The range of the extended control register is asked for beside each granted one, to read the
// chip's mode (it is never written): ecp holds the bases where that was granted too.
std::map<std::uint16_t, int> RequestLegacyRanges(SystemCalls& sys, std::vector<std::uint16_t>& ecp)
{
    std::map<std::uint16_t, int> errors;
    for (std::uint16_t base : kLegacyBases) {
        errors[base] = kPortInstructions ? -sys.IoPerm(base, kRegistersPerPort, true) : ENOSYS;
        if (errors[base] == 0 && sys.IoPerm(base + lpt::kEcpRange, kRegistersPerPort, true) == 0)
            ecp.push_back(base);
    }
    return errors;
}

// For a command that only reads: the range of each card's base the kernel knows, added to direct
// where ioperm grants it. Reads never disturb a port, and through ppdev an observer could not read
// a port that another program holds. ioperm reaches any port number (since Linux 2.6.8), so iopl,
// which would open every port at once, is never needed. A refusal leaves the card to ppdev, whose
// words then say what is in the way.
void RequestCardRanges(SystemCalls& sys, const std::vector<KernelPort>& kernel, std::map<std::uint16_t, int>& direct)
{
    if (!kPortInstructions)
        return;
    for (const KernelPort& port : kernel)
        if (!IsLegacyBase(port.base) && sys.IoPerm(port.base, kRegistersPerPort, true) == 0)
            direct[port.base] = 0;
}

struct Reaching {
    Use use = Use::Panel;
    std::map<std::uint16_t, int> direct;  // the legacy bases' ioperm outcomes
    bool wasRoot = false;
    std::string lockdown;
};

// What a directly reached port holds before anything of ours touches it, read only.
void ReadFound(SystemCalls& sys, SurveyedPort& port)
{
    const std::uint8_t data = sys.InByte(port.base);
    const std::uint8_t status = sys.InByte(static_cast<std::uint16_t>(port.base + lpt::kStatus));
    const std::uint8_t control = sys.InByte(static_cast<std::uint16_t>(port.base + lpt::kControl));
    port.foundData = data;
    port.foundControl = control;
    port.floating = data == 0xFF && status == 0xFF && control == 0xFF;
}

// claim: false to find the way without claiming (a device that opens is reachable); the port is
// then left as the kernel has it.
void Reach(SurveyedPort& port, const Reaching& r, SystemCalls& sys, std::vector<PpdevBus::Port>& claimed, bool claim)
{
    const auto granted = r.direct.find(port.base);
    if (granted != r.direct.end() && granted->second == 0) {
        port.way = Way::Direct;
        ReadFound(sys, port);
        // The kernel found a port here: one that reads 0xFF is there all the same.
        port.floating = port.floating && port.device.empty();
        // The kernel's claim, held while we run, makes a print job wait for us as it does for
        // ppdev; without it, direct I/O would write into the middle of one.
        if (!port.device.empty() && r.use == Use::Panel) {
            const PpdevClaim held = ClaimPpdevPort(sys, port.device);
            if (held.fd >= 0) {
                port.claimHeld = port.claimTaken = true;
                port.controlAfterClaim = sys.InByte(static_cast<std::uint16_t>(port.base + lpt::kControl));
                claimed.push_back({port.base, held.fd, port.device, held.shared});
            }
        }
        return;
    }
    Refusals refused;
    refused.portInstructions = kPortInstructions;
    refused.directError = granted != r.direct.end() ? granted->second : 0;
    refused.wasRoot = r.wasRoot;
    refused.lockdown = r.lockdown;
    if (port.device.empty()) {
        SayWhyNotReached(port, refused);
        return;
    }
    if (!claim) {
        // Opening registers nothing with the kernel; only a claim loads its lines.
        const int fd = sys.Open(port.device);
        if (fd >= 0) {
            sys.Close(fd);
            port.way = Way::Ppdev;
            port.leftUnclaimed = true;
            return;
        }
        PpdevClaim opened;
        opened.step = "open";
        opened.error = -fd;
        refused.claim = &opened;
        SayWhyNotReached(port, refused);
        return;
    }
    const std::vector<std::string> others =
        r.use == Use::Signals ? RegisteredDrivers(sys, port.device) : std::vector<std::string>{};
    const bool beside = !others.empty();
    const PpdevClaim taken =
        ClaimPpdevPort(sys, port.device, r.use == Use::Signals ? ClaimKind::Shared : ClaimKind::ExclusiveFirst);
    if (taken.fd >= 0) {
        port.claimTaken = true;
        port.way = (r.use == Use::Signals ? beside : taken.shared) ? Way::SharedPpdev : Way::Ppdev;
        port.sharedWith = others;
        claimed.push_back({port.base, taken.fd, port.device, taken.shared});
        return;
    }
    if (taken.Busy())
        port.holder = PortHolder(sys, port.device);
    refused.claim = &taken;
    SayWhyNotReached(port, refused);
}

std::unique_ptr<Bus> MakeBus(const PortSurvey& survey, SystemCalls& sys, Use use,
                             std::vector<PpdevBus::Port> claimed)
{
    if (!survey.AnyReached())
        return MakeSimulatedPort();
    std::vector<std::unique_ptr<Bus>> ways;
    Bus* direct = nullptr;
#if defined(__x86_64__) || defined(__i386__)
    for (const SurveyedPort& port : survey.ports) {
        if (port.way == Way::Direct && direct == nullptr) {
            ways.push_back(std::make_unique<DirectBus>());
            direct = ways.back().get();
        }
    }
#endif
    Bus* ppdev = nullptr;
    if (!claimed.empty()) {
        ways.push_back(std::make_unique<PpdevBus>(sys, std::move(claimed),
                                                  use == Use::Signals ? PpdevBus::ControlReads::Asked
                                                                      : PpdevBus::ControlReads::Remembered));
        ppdev = ways.back().get();
    }
    std::vector<RoutingBus::Route> routes;
    for (const SurveyedPort& port : survey.ports) {
        if (port.way == Way::Direct)
            routes.push_back({port.base, direct});
        else if (port.way != Way::None && !port.leftUnclaimed)
            routes.push_back({port.base, ppdev});
    }
    return std::make_unique<RoutingBus>(std::move(ways), std::move(routes));
}

void GiveUpPrivileges(SystemCalls& sys)
{
    if (const int rc = DropPrivileges(sys); rc < 0)
        throw std::system_error(-rc, std::generic_category(), "cannot give up privileges");
}

}  // namespace

BusChoice ChooseBus(SystemCalls& sys, const ChooseOptions& options)
{
    if (options.simulated) {
        GiveUpPrivileges(sys);
        BusChoice choice;
        choice.bus = MakeSimulatedPort();
        return choice;
    }
    Reaching reaching;
    reaching.use = options.use;
    reaching.wasRoot = sys.GetIdentity().effectiveUid == 0;
    std::vector<std::uint16_t> ecp;
    reaching.direct = RequestLegacyRanges(sys, ecp);
    BusChoice choice;
    // Read while the cards' ranges can still be asked for: the same list for any user.
    const std::vector<KernelPort> kernel = FindKernelPorts(sys, &choice.survey.unusable);
    if (options.readsOnly)
        RequestCardRanges(sys, kernel, reaching.direct);
    if (options.whilePrivileged)
        options.whilePrivileged(sys);

    // The port permission outlives this; the right to open any file as someone else must not.
    GiveUpPrivileges(sys);

    reaching.lockdown = choice.survey.lockdown = ReadLockdown(sys);
    std::vector<std::uint16_t> kernelBases;
    for (const KernelPort& port : kernel)
        kernelBases.push_back(port.base);

    choice.survey.kernelKnowsPorts = !kernel.empty();
    std::vector<PpdevBus::Port> claimed;
    for (std::uint16_t base : CandidateBases(kernelBases)) {
        SurveyedPort port;
        port.base = base;
        port.label = PortLabel(base);
        port.legacy = IsLegacyBase(base);
        for (const KernelPort& known : kernel)
            if (known.base == base)
                port.device = known.device;
        Reach(port, reaching, sys, claimed, !options.claimOnly);
        port.modes = ReadKernelModes(sys, port.device);
        if (port.way == Way::Direct && std::find(ecp.begin(), ecp.end(), base) != ecp.end())
            port.ecr = ReadEcr(sys, base);
        choice.survey.ports.push_back(std::move(port));
    }
    if (options.claimOnly) {
        const std::optional<std::uint16_t> only = options.claimOnly(choice.survey);
        for (SurveyedPort& port : choice.survey.ports) {
            if (!only || port.base != *only || !port.leftUnclaimed)
                continue;
            port.way = Way::None;
            port.leftUnclaimed = false;
            Reach(port, reaching, sys, claimed, true);
        }
    }
    choice.survey.cards = FindPciCards(sys);
    if (kernel.empty())
        choice.survey.usbPrinters = FindUsbPrinters(sys);

    choice.bus = MakeBus(choice.survey, sys, options.use, std::move(claimed));
    // The claim beside direct I/O loaded the kernel's lines; what the port held goes back, so
    // that what the program later finds, and restores, is what was there before it came.
    for (const SurveyedPort& port : choice.survey.ports) {
        if (port.claimHeld && port.foundControl && port.controlAfterClaim != port.foundControl)
            choice.bus->Out(static_cast<std::uint16_t>(port.base + lpt::kControl),
                            static_cast<std::uint8_t>(*port.foundControl & ~lpt::kControlUnused));
    }
    choice.warnings = DescribeClaims(choice.survey);
    choice.messages = DescribeSurvey(choice.survey);
    return choice;
}

}  // namespace io
