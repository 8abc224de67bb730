/*
 * Turns what start-up detection found about each candidate port into the English lines shown to
 * the user, and fills in why an unreached port failed. Detection fills each SurveyedPort; for one
 * that no way reaches, SayWhyNotReached must run first, because the Full words of DescribeWay
 * print the port's reason and fix as they stand. DescribeWay picks the words for how a port is
 * reached at one of three lengths, and DescribeRefusal builds on it for commands. DescribeSurvey
 * builds the start-up message in a fixed order: one line per port or group of alike legacy bases,
 * then what the claims did to the lines, then DescribeFacts, then a closing note when the
 * simulated port serves.
 */
#include "io/port_survey.h"

#include "io/candidate_ports.h"
#include "io/port_facts.h"
#include "io/ppdev_bus.h"
#include "io/register_map.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace io {

// A linear search that returns the first port with this base. The pointer points into ports, so it
// stays valid only while that vector is not resized.
const SurveyedPort* PortSurvey::Find(std::uint16_t base) const
{
    for (const SurveyedPort& port : ports)
        if (port.base == base)
            return &port;
    return nullptr;
}

// Any way but None counts as reached, so direct I/O to a floating address counts too.
bool PortSurvey::AnyReached() const
{
    for (const SurveyedPort& port : ports)
        if (port.way != Way::None)
            return true;
    return false;
}

namespace {

// The mode field of the extended control register, bits 7..5.
constexpr const char* kEcrModes[] = {"SPP", "PS/2", "FIFO", "ECP", "EPP", "reserved", "test", "configuration"};

// A shift of a uint8_t by five always gives 0..7, so the result indexes one of kEcrModes' eight
// names. For example, 0x35 >> 5 = 1 gives PS/2.
int EcrMode(std::uint8_t ecr) { return ecr >> 5; }

// Commas are put around both sides so that only whole entries match. "PCSPP,TRISTATE" becomes
// ",PCSPP,TRISTATE,", which holds ",TRISTATE,", but a search for "SPP" finds no ",SPP," in it.
bool ListsMode(const std::string& modes, const std::string& mode)
{
    const std::string list = "," + modes + ",";
    return list.find("," + mode + ",") != std::string::npos;
}

}  // namespace

// The kernel's mode list wins over the ECR whenever it is present. An ECR in mode 5, 6 or 7
// (reserved, test, configuration) gives Unknown.
Direction DirectionOf(const SurveyedPort& port)
{
    if (!port.modes.empty())
        return ListsMode(port.modes, "TRISTATE") ? Direction::Turns : Direction::Fixed;
    if (port.ecr) {
        switch (EcrMode(*port.ecr)) {
        case 1: case 3: case 4: return Direction::Turns;  // PS/2, ECP and EPP honour the bit
        case 0: case 2: return Direction::Fixed;          // SPP and FIFO ignore it
        default: break;
        }
    }
    return Direction::Unknown;
}

// This uses the same order as DirectionOf: the kernel's list first, then the ECR, else empty.
std::string DescribeModes(const SurveyedPort& port)
{
    if (!port.modes.empty())
        return "modes " + port.modes;
    if (port.ecr)
        return std::string("ECR mode ") + kEcrModes[EcrMode(*port.ecr)];
    return {};
}

std::string DescribeDirection(const SurveyedPort& port)
{
    // The reason in brackets follows the same order as DirectionOf. Its empty case pairs only with
    // Unknown, which returns an empty string anyway.
    const std::string why = !port.modes.empty() ? (ListsMode(port.modes, "TRISTATE") ? "the kernel lists TRISTATE"
                                                                                      : "the kernel lists no TRISTATE")
                            : port.ecr          ? "the chip is in " + std::string(kEcrModes[EcrMode(*port.ecr)]) + " mode"
                                                : std::string();
    switch (DirectionOf(port)) {
    case Direction::Turns:
        return "on " + port.label + " the data lines become inputs (" + why + ")";
    case Direction::Fixed:
        return "on " + port.label + " the data lines stay outputs (" + why +
               "): choose PS/2, bidirectional or EPP/ECP for the port in the firmware setup, or let "
               "parport_pc switch the chip (`modprobe parport_pc`)";
    case Direction::Unknown:
        break;
    }
    return {};
}

// There are three outcomes: no driver bound, a driver that produced no port, or each device it
// became, followed by the labels of any surveyed port on that device.
std::string DescribeCard(const PciCard& card, const PortSurvey& survey)
{
    std::string line = "PCI card " + card.slot + " (" + card.vendor + ":" + card.device +
                       (card.parallelClass ? ", parallel port" : ", serial and parallel ports") + "): ";
    if (card.driver.empty()) {
        // When parport_pc is not loaded, the advice is to load it. When it is loaded and still did
        // not bind, its ID table lacks the card, so the advice is to add the ID through new_id.
        if (!card.driverLoaded)
            return line + "no driver is bound; fix: load it with `modprobe parport_pc` (`modprobe parport_serial` "
                          "for a card with serial ports too)";
        return line + "no driver is bound, as parport_pc does not know its ID; fix: `echo " + card.vendor + " " +
               card.device + " > /sys/bus/pci/drivers/parport_pc/new_id`";
    }
    line += "driver " + card.driver;
    if (card.devices.empty())
        return line + ", but it became no parallel port (see the kernel's messages with `dmesg`)";
    for (const std::string& device : card.devices) {
        line += ", " + device;
        // A device that matches no surveyed port is listed by its name alone.
        for (const SurveyedPort& port : survey.ports)
            if (port.device == device)
                line += " at " + port.label;
    }
    return line;
}

std::string DescribeOrigin(const SurveyedPort& port)
{
    // A kernel port keeps only its device name. A legacy base gives "legacy base" when the kernel
    // has no device there and "legacy base, /dev/parportN" when it does.
    if (!port.legacy)
        return port.device;
    return port.device.empty() ? "legacy base" : "legacy base, " + port.device;
}

namespace {

// The programs a shared claim was taken beside, other than the printer driver, by the kernel's
// names with who they are, so that a user sees which program holds the port too; empty if none.
std::string OtherHolders(const SurveyedPort& port)
{
    std::string others;
    for (const std::string& name : port.sharedWith)
        if (!IsPrinterDriver(name))
            others += (others.empty() ? "" : ", ") + DescribeHolder(name);
    return others;
}

}  // namespace

std::string DescribeWay(const SurveyedPort& port, WayWords words)
{
    switch (port.way) {
    case Way::Direct:
        // The Name and Phrase lengths both say "direct I/O". Only Full adds the floating case or
        // the held-claim case.
        if (words != WayWords::Full)
            return "direct I/O";
        // Floating is checked first, so a floating port never reports its held claim.
        if (port.floating)
            return "direct I/O, but nothing answers there (all three registers read 0xFF)";
        return port.claimHeld ? "direct I/O, with the kernel's claim held (printing waits until Vellix ends)"
                              : "direct I/O";
    case Way::Ppdev:
        if (words == WayWords::Name)
            return port.device;
        if (words == WayWords::Phrase)
            return "ppdev (" + port.device + ")";
        // This is the Full text. Name and Phrase never mention that the port was left unclaimed.
        return port.leftUnclaimed ? "ppdev, left unclaimed (not asked for)" : "ppdev";
    case Way::SharedPpdev: {
        if (words == WayWords::Name)
            return port.device;
        const std::string others = OtherHolders(port);
        if (words == WayWords::Phrase)
            return "ppdev (" + port.device + ", beside " + (others.empty() ? "the printer driver" : others) + ")";
        return others.empty() ? "ppdev beside the printer driver (printing waits until Vellix ends)"
                              : "ppdev beside " + others;
    }
    case Way::None:
        break;
    }
    // Only None reaches here. Its reason and fix come from SayWhyNotReached and print empty if
    // that never ran.
    if (words != WayWords::Full)
        return "not reached";
    return "not reached (" + port.reason + "); fix: " + port.fix;
}

std::string DescribeWay(const PortSurvey& survey, std::uint16_t base, WayWords words)
{
    // A base the survey does not hold reads "not reached" at every length, with no reason or fix.
    if (const SurveyedPort* port = survey.Find(base))
        return DescribeWay(*port, words);
    return "not reached";
}

std::string DescribeUnreached(std::uint16_t base)
{
    return PortLabel(base) + " not reached";
}

std::string ReachedLabels(const PortSurvey& survey)
{
    std::string labels;
    for (const SurveyedPort& port : survey.ports) {
        // Unreached ports are skipped, so an empty result means AnyReached is false.
        if (port.way == Way::None)
            continue;
        // Appended piece by piece: GCC 12 misreads the temporary of `", " + label` at -O2.
        if (!labels.empty())
            labels += ", ";
        labels += port.label;
    }
    return labels;
}

std::string DescribeRefusal(const PortSurvey& survey, std::uint16_t base, const std::string& verb)
{
    // A surveyed base gets its full way text, reason and fix included. Any other base is answered
    // with the list of what can be reached.
    if (const SurveyedPort* port = survey.Find(base))
        return "cannot " + verb + " " + port->label + ": " + DescribeWay(*port);
    const std::string reached = ReachedLabels(survey);
    return "cannot reach a port at " + PortLabel(base) + ": " +
           (reached.empty() ? "no port can be reached" : "only " + reached + " can be reached");
}

std::string DescribeNoneReached(const std::string& verb)
{
    return "no real port is reached, so there is none to " + verb + " (the lines above say why and what to do)";
}

namespace {

std::string SystemReason(const std::string& step, int error)
{
    // The error goes through strerror, so EPERM reads, for example, "ioperm: Operation not
    // permitted".
    return step + ": " + std::strerror(error);
}

std::string DirectReason(const Refusals& r)
{
    // A processor without port instructions outranks any errno, because ioperm could not have
    // helped there.
    if (!r.portInstructions)
        return "no port instructions on this processor";
    if (r.directError == EPERM && !r.lockdown.empty())
        return SystemReason("ioperm", r.directError) + ", the kernel is locked down (" + r.lockdown + ")";
    return SystemReason("ioperm", r.directError);
}

// The step for a legacy base that only direct I/O could reach. Root is refused only by a
// locked-down kernel or a sandbox, which no advice of ours can fix; the kernel's driver can.
std::string DirectFix(const Refusals& r)
{
    // Lockdown is tested first, since root is refused under it too and only ppdev remains. Then a
    // non-root EPERM points to privilege. Every other case points to the kernel drivers.
    if (r.portInstructions && r.directError == EPERM && !r.lockdown.empty())
        return "use ppdev, which lockdown allows: load it with `modprobe parport_pc ppdev` and join group lp";
    if (r.portInstructions && r.directError == EPERM && !r.wasRoot)
        return "run as root or grant cap_sys_rawio";
    return "load the port drivers with `modprobe parport_pc ppdev`";
}

// Why ppdev did not reach the port. A claim that waited out its deadline was interrupted, which
// the system would call "Interrupted system call": the user needs to hear who is in the way.
std::string PpdevReason(const PpdevClaim& claim, const std::string& holder)
{
    // A named holder gives the most useful words. The deadline shown is kClaimDeadline in whole
    // seconds.
    if (claim.Busy() && !holder.empty())
        return claim.step + ": busy: " + DescribeHolder(holder) + " held the port for " +
               std::to_string(kClaimDeadline.count()) + " s";
    if (claim.Busy())
        return claim.step + ": busy: another program or a print job held the port for " +
               std::to_string(kClaimDeadline.count()) + " s";
    return SystemReason(claim.step, claim.error);
}

// The gentlest step that lets ppdev reach a port the kernel knows.
std::string PpdevFix(const PpdevClaim& claim)
{
    if (claim.Busy())
        return "end the program that holds the port or wait for the print to finish, then start "
               "Vellix again";
    // Advice on access rights or a missing module fits only a failed open. The same errno after a
    // claim means something else.
    if (claim.step == "open") {
        if (claim.error == EACCES || claim.error == EPERM)
            return "join group lp";
        if (claim.error == ENOENT || claim.error == ENODEV || claim.error == ENXIO)
            return "load ppdev with `modprobe ppdev`";
    }
    // Refused even beside the printer driver: a program holds it exclusively, or lp cannot share.
    if (claim.step == "shared claim")
        return "free the port: end the program that holds it or unload lp with `modprobe -r lp`";
    // This is the fallback for claim errors that the cases above do not cover.
    return "see the kernel's messages with `dmesg`";
}

}  // namespace

void SayWhyNotReached(SurveyedPort& port, const Refusals& refused)
{
    // The ioperm reason is prefixed, with "; ", only when ioperm was asked and failed. A
    // directError of 0 adds nothing.
    const std::string direct = refused.directError != 0 ? DirectReason(refused) + "; " : "";
    if (refused.claim == nullptr) {
        // Only a legacy base comes without a device, so direct I/O was asked for and refused.
        port.reason = direct + "the kernel knows no port here";
        port.fix = DirectFix(refused);
        return;
    }
    // When a claim was refused, the ppdev reason and fix are used, and the direct I/O reason stays
    // only as a prefix.
    port.reason = direct + PpdevReason(*refused.claim, port.holder);
    port.fix = PpdevFix(*refused.claim);
}

std::string DescribeUnusable(const std::string& device, const std::string& shownText)
{
    return device + " is left out: its base-addr holds \"" + shownText + "\", which is no I/O port address";
}

namespace {

// Legacy bases without a kernel port that share their outcome read best as one line: on most
// machines they are three or four empty addresses.
bool Groupable(const SurveyedPort& a, const SurveyedPort& b)
{
    // Every field that the printed line shows must be equal. Equality is transitive, so comparing
    // each later port with the first of its group is enough.
    return a.legacy && b.legacy && a.device.empty() && b.device.empty() && a.way == b.way &&
           a.floating == b.floating && a.reason == b.reason && a.fix == b.fix;
}

std::string Hex(std::uint8_t byte)
{
    char text[8];
    // "0x" plus two hex digits plus the terminator needs five bytes, which fits in eight.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
    return text;
}

std::string MayHaveSet(const std::string& devices, bool several)
{
    return "claiming " + devices + " may have set " + (several ? "their" : "its") +
           " lines to the kernel's idle state (control " + Hex(lpt::kIdleControl) +
           ", data lines driven): what they held before cannot be read through ppdev";
}

}  // namespace

std::string DescribeClaim(const SurveyedPort& port)
{
    if (!port.claimTaken)
        return {};
    // Bits 6 and 7 float and say nothing of the lines.
    constexpr auto kImplemented = static_cast<std::uint8_t>(~lpt::kControlUnused);
    // A before-and-after comparison is possible only when direct I/O read control before the claim
    // and again after it.
    if (port.foundControl && port.controlAfterClaim) {
        // The mask drops the floating bits 6 and 7. For example, 0xC4 before and 0x04 after
        // compare equal and give no line.
        const auto before = static_cast<std::uint8_t>(*port.foundControl & kImplemented);
        const auto after = static_cast<std::uint8_t>(*port.controlAfterClaim & kImplemented);
        if (before == after)
            return {};
        return "claiming " + port.device + " set control from " + Hex(before) + " to " + Hex(after) +
               "; Vellix put back what the port held";
    }
    return MayHaveSet(port.device, false);
}

std::vector<std::string> DescribeClaims(const PortSurvey& survey)
{
    std::vector<std::string> lines;
    std::vector<std::string> unknown;
    for (const SurveyedPort& port : survey.ports) {
        // A taken claim without both reads would get its own MayHaveSet line from DescribeClaim.
        // Such claims are gathered instead so that one line names them all.
        if (port.claimTaken && !(port.foundControl && port.controlAfterClaim))
            unknown.push_back(port.device);
        else if (const std::string line = DescribeClaim(port); !line.empty())
            lines.push_back(line);
    }
    if (unknown.empty())
        return lines;
    std::string devices;
    for (std::size_t i = 0; i < unknown.size(); ++i)
        devices += (i == 0 ? "" : i + 1 == unknown.size() ? " and " : ", ") + unknown[i];
    lines.push_back(MayHaveSet(devices, unknown.size() > 1));
    return lines;
}

// The order is fixed: per-port modes, then unusable ports, cards, USB adapters and lockdown.
std::vector<std::string> DescribeFacts(const PortSurvey& survey)
{
    std::vector<std::string> lines;
    for (const SurveyedPort& port : survey.ports) {
        const std::string modes = DescribeModes(port);
        // A port with neither a mode list nor an ECR gets no line, since DescribeDirection would
        // then be empty too.
        if (modes.empty())
            continue;
        const std::string direction = DescribeDirection(port);
        lines.push_back(port.label + ": " + modes + (direction.empty() ? "" : "; " + direction));
    }
    lines.insert(lines.end(), survey.unusable.begin(), survey.unusable.end());
    for (const PciCard& card : survey.cards)
        lines.push_back(DescribeCard(card, survey));
    for (const std::string& device : survey.usbPrinters)
        lines.push_back(device + " is a USB printer adapter: it has no registers that Vellix can "
                                 "drive, only a parallel port card or an on-board port has");
    if (!survey.lockdown.empty())
        lines.push_back("the kernel is locked down (" + survey.lockdown +
                        "): it refuses direct I/O even to root; ppdev still reaches the ports it knows");
    return lines;
}

std::vector<std::string> DescribeSurvey(const PortSurvey& survey)
{
    std::vector<std::string> lines;
    // told marks the ports already printed inside an earlier group, so each port appears exactly
    // once.
    std::vector<bool> told(survey.ports.size(), false);
    for (std::size_t i = 0; i < survey.ports.size(); ++i) {
        if (told[i])
            continue;
        const SurveyedPort& port = survey.ports[i];
        std::string labels = port.label;
        std::size_t count = 1;
        for (std::size_t j = i + 1; j < survey.ports.size(); ++j) {
            if (!told[j] && Groupable(port, survey.ports[j])) {
                labels += ", " + survey.ports[j].label;
                told[j] = true;
                ++count;
            }
        }
        // A single port keeps its own origin text. A group has no device by Groupable, so "legacy
        // bases" covers all of it.
        const std::string origin = count > 1 ? "legacy bases" : DescribeOrigin(port);
        // The first port's DescribeWay stands for the whole group, since Groupable demanded the
        // same way, reason and fix.
        lines.push_back(labels + " (" + origin + "): " + DescribeWay(port));
    }
    const std::vector<std::string> claims = DescribeClaims(survey);
    lines.insert(lines.end(), claims.begin(), claims.end());
    const std::vector<std::string> facts = DescribeFacts(survey);
    lines.insert(lines.end(), facts.begin(), facts.end());
    // Whether the kernel reported any port decides the wording. Both versions announce the
    // simulated port.
    if (!survey.AnyReached())
        lines.push_back(survey.kernelKnowsPorts
                            ? "no real port is reached: using the simulated port"
                            : "the kernel knows no parallel port and no real port is reached: "
                              "using the simulated port");
    return lines;
}

}  // namespace io
