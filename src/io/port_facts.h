// What the system tells about a port beyond its base: its modes, its extended control register,
// the card it sits on, the kernel's lockdown, who holds it. Everything here only reads.
#pragma once

#include "io/port_survey.h"
#include "io/system_calls.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace io {

// The kernel's modes of "/dev/parportN" ("PCSPP,TRISTATE,COMPAT,ECP"); empty if unknown.
std::string ReadKernelModes(SystemCalls& sys, const std::string& device);

// The extended control register of a legacy base whose ECP range ioperm granted, read without a
// write: none when the address floats (0xFF), mirrors the control register (a card that decodes
// ten address bits answers there with base + 2), or does not show an idle FIFO.
std::optional<std::uint8_t> ReadEcr(SystemCalls& sys, std::uint16_t base);

// The lockdown the kernel is in, "integrity" or "confidentiality"; empty when none or unknown.
std::string ReadLockdown(SystemCalls& sys);

// Every parallel-port card on the PCI buses, in slot order.
std::vector<PciCard> FindPciCards(SystemCalls& sys);

// Who holds "/dev/parportN" as the kernel names it ("lp0", "ppdev0"); empty if nobody or unknown.
std::string PortHolder(SystemCalls& sys, const std::string& device);

// Whether a driver, as the kernel names it, is the printer driver ("lp0").
bool IsPrinterDriver(const std::string& name);
// A driver as the kernel names it, with who that is: "lp0 (the printer driver: a print job)",
// "ppdev0 (another program, through ppdev)", or the name alone.
std::string DescribeHolder(const std::string& name);

// Whether the kernel says who holds "/dev/parportN" (its devices/active can be read).
bool SaysWhoHolds(SystemCalls& sys, const std::string& device);

// The drivers registered on "/dev/parportN" as the kernel names them ("lp0", "ppdev1"), whether
// they hold the port or wait for it; empty if unknown.
std::vector<std::string> RegisteredDrivers(SystemCalls& sys, const std::string& device);

}  // namespace io
