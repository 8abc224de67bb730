// What the start-up found out about each candidate port: where it came from, how it is reached,
// and, where it is not, why and the one step that would reach it. Printed at start and by the
// port report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace io {

struct PpdevClaim;

enum class Way {
    Direct,       // x86 port instructions, after ioperm granted the port's range
    Ppdev,        // the kernel's /dev/parportN, claimed exclusively (the panel) or shared with no other
                  // driver registered (a command)
    SharedPpdev,  // the same, claimed beside the printer driver, which waits until we end
    None,         // reached by no way: reads 0xFF, writes are dropped
};

struct SurveyedPort {
    std::uint16_t base = 0;
    std::string label;    // "0x0378", "0xD010"
    bool legacy = false;  // one of the four legacy bases
    std::string device;   // the kernel's "/dev/parportN" at this base; empty if it knows none
    Way way = Way::None;
    std::string reason;   // why no way reaches it, in the system's words; empty when reached
    std::string fix;      // the one step that would reach it; empty when reached
    // What the port can do: the kernel's list of its modes ("PCSPP,TRISTATE,COMPAT,ECP"), empty
    // where the kernel does not know it; and, for a legacy base that direct I/O reaches, the
    // extended control register at base + 0x402 where one answers, read and never written.
    std::string modes;
    std::optional<std::uint8_t> ecr;
    // Who held the port when a claim gave up, as the kernel names it ("lp0"); empty otherwise.
    std::string holder;
    // The kernel's claim on the port is held while the program runs, although another way
    // (direct I/O) drives it: the printer driver waits for us as it does for ppdev.
    bool claimHeld = false;
    // What the data and control registers held before any claim of ours, read by direct I/O
    // where it reaches the port; and control right after the kernel's claim loaded its own.
    std::optional<std::uint8_t> foundData, foundControl, controlAfterClaim;
    // All three registers read 0xFF by direct I/O, and the kernel knows no port here: an address
    // with nothing behind it.
    bool floating = false;
    // The kernel's claim was taken on this port, by ppdev or beside direct I/O: the claim loads
    // the kernel's idle lines into the port.
    bool claimTaken = false;
    // Reachable through ppdev, but left unclaimed since the command was not asked to use it.
    bool leftUnclaimed = false;
    // The other drivers registered on the port when a command's shared claim was taken beside
    // them, as the kernel names them ("lp0", "ppdev0").
    std::vector<std::string> sharedWith;
};

// A PCI or PCIe card with a parallel port: class 0x0701, or a serial-and-parallel card bound to
// parport_serial.
struct PciCard {
    std::string slot;                  // "0000:05:00.0"
    std::string vendor, device;        // "1415", "c118", as the kernel writes them
    std::string driver;                // the driver bound to it; empty when none is
    bool parallelClass = false;        // class 0x0701 (a serial-and-parallel card may be another)
    bool driverLoaded = false;         // for a card without driver: parport_pc is loaded
    std::vector<std::string> devices;  // the "/dev/parportN" it became
};

// Whether setting the data-direction bit (TriState) makes the data lines inputs on a port.
enum class Direction {
    Turns,    // it does: the kernel lists TRISTATE, or the chip's mode honours the bit
    Fixed,    // it does not: the chip is in a mode that ignores the bit
    Unknown,  // nothing tells
};

struct PortSurvey {
    std::vector<SurveyedPort> ports;  // the candidates of detection, ascending by base
    bool kernelKnowsPorts = false;    // the kernel reported at least one parallel port
    // USB printer devices (/dev/usb/lp*), looked for only when the kernel knows no parallel port.
    std::vector<std::string> usbPrinters;
    // Ports the kernel lists with a base that is no I/O port address, one line each.
    std::vector<std::string> unusable;
    std::vector<PciCard> cards;  // every parallel-port card on the PCI buses, bound or not
    std::string lockdown;        // the kernel's lockdown ("integrity", "confidentiality"); empty when none

    // At least one port is reached by a real way; otherwise the simulated port serves.
    bool AnyReached() const;
    // The candidate at base; null when detection had none there.
    const SurveyedPort* Find(std::uint16_t base) const;
};

Direction DirectionOf(const SurveyedPort& port);
// What the port can do, as --ports shows it: "modes PCSPP,TRISTATE,COMPAT,ECP", "ECR mode PS/2",
// or empty where nothing is known.
std::string DescribeModes(const SurveyedPort& port);
// What setting TriState does on this port, for its pin help and the self-test: "the data lines
// become inputs on this port (...)", or why they stay outputs and what to do; empty if unknown.
std::string DescribeDirection(const SurveyedPort& port);
// One line for a card: its slot and IDs, and the port it became or the step that binds it.
std::string DescribeCard(const PciCard& card, const PortSurvey& survey);

// "legacy base", "/dev/parport1" or "legacy base, /dev/parport0".
std::string DescribeOrigin(const SurveyedPort& port);

// How long the words for the way to a port are: the caller chooses the length, the words are
// made here alone.
enum class WayWords {
    Name,    // a column or a caption: "direct I/O", "/dev/parport0", "not reached"
    Phrase,  // within a sentence: "direct I/O", "ppdev (/dev/parport0)", "ppdev (/dev/parport0,
             // beside the printer driver)", "not reached"
    Full,    // the survey's line: "direct I/O, with the kernel's claim held (...)", "ppdev beside the
             // printer driver (printing waits until Vellix ends)", "not reached (REASON); fix: STEP"
};
std::string DescribeWay(const SurveyedPort& port, WayWords words = WayWords::Full);
// The same for a base, which the survey may not hold: one it does not is "not reached".
std::string DescribeWay(const PortSurvey& survey, std::uint16_t base, WayWords words);
// "0x0378 not reached": a bus's caption for a port it does not reach.
std::string DescribeUnreached(std::uint16_t base);
// The labels of the ports a real way reaches, "0x0278, 0x0378"; empty when none is.
std::string ReachedLabels(const PortSurvey& survey);
// Why a command cannot work on a port that is not reached: "cannot self-test 0x0278: not
// reached (REASON); fix: STEP", or, for a base that is no candidate, "cannot reach a port at
// 0x0300: only 0x0378 can be reached".
std::string DescribeRefusal(const PortSurvey& survey, std::uint16_t base, const std::string& verb);
// "no real port is reached, so there is none to VERB (the lines above say why and what to do)".
std::string DescribeNoneReached(const std::string& verb);

// What was refused on the way to a port, for the words of why it is not reached and its fix.
struct Refusals {
    bool portInstructions = true;  // the processor has port instructions at all
    int directError = 0;           // ioperm's errno for a legacy base; 0 where it was not asked
    bool wasRoot = false;
    std::string lockdown;                  // the kernel's lockdown, empty when none
    const PpdevClaim* claim = nullptr;     // the refused open or claim; null where the kernel knows no port
};
// Sets the port's reason and fix from what was refused (and its holder, where one was named).
void SayWhyNotReached(SurveyedPort& port, const Refusals& refused);
// "/dev/parport2 is left out: its base-addr holds "TEXT", which is no I/O port address".
std::string DescribeUnusable(const std::string& device, const std::string& shownText);
// What claiming the port did to its lines: "claiming /dev/parport0 set control from 0x25 to
// 0x0C; ..." where direct I/O read both, else that it may have; empty where no claim was taken or
// it changed nothing.
std::string DescribeClaim(const SurveyedPort& port);
// The same for every port claimed, each said once: the claims that may have changed the lines
// share one line.
std::vector<std::string> DescribeClaims(const PortSurvey& survey);

// What the survey knows beyond how each port is reached, one line each: each port's modes and
// what TriState does there, ports the kernel lists unusably, the cards, USB printer adapters
// and lockdown. The start-up message and the port report both say these.
std::vector<std::string> DescribeFacts(const PortSurvey& survey);

// The start-up message, one line each without program name or line end: the ports (legacy bases
// the kernel does not know that share one outcome on one line), then what a USB printer adapter
// is, and that the simulated port serves when no real port is reached.
std::vector<std::string> DescribeSurvey(const PortSurvey& survey);

}  // namespace io
