/*
 * Reads the kernel's files in /proc and /sys, and two registers of a port, through SystemCalls,
 * and reduces them to short facts. A port's /proc directory comes from its device name through
 * ProcDirectory. FirstLine keeps a file's first line, so a missing file and an empty one both read
 * as an empty string. No function here writes a file or a register.
 */
#include "io/port_facts.h"

#include "io/register_map.h"

#include <algorithm>

namespace io {
namespace {

constexpr const char* kPciDevices = "/sys/bus/pci/devices";

// Trailing spaces, tabs and carriage returns are cut, so "integrity\r\n" reads as "integrity".
std::string FirstLine(const std::optional<std::string>& text)
{
    if (!text)
        return {};
    std::string line = text->substr(0, text->find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// "/dev/parport3" -> "/proc/sys/dev/parport/parport3".
std::string ProcDirectory(const std::string& device)
{
    // A name without '/' gives npos, and npos + 1 wraps to 0, so the whole name is used:
    // "parport0" gives ".../parport0".
    return "/proc/sys/dev/parport/" + device.substr(device.rfind('/') + 1);
}

// "0x1415" -> "1415", as lspci and new_id write an ID.
std::string HexId(const std::string& text)
{
    return text.rfind("0x", 0) == 0 ? text.substr(2) : text;
}

// The value of KEY= in a uevent file.
std::string UeventValue(const std::optional<std::string>& uevent, const std::string& key)
{
    if (!uevent)
        return {};
    std::size_t start = 0;
    while (start < uevent->size()) {
        std::size_t end = uevent->find('\n', start);
        if (end == std::string::npos)
            end = uevent->size();
        // The '=' is part of the match, so a key never matches a longer key it begins: DRIVER
        // matches "DRIVER=parport_pc", giving "parport_pc", but not "DRIVERX=...".
        if (uevent->compare(start, key.size() + 1, key + "=") == 0)
            return uevent->substr(start + key.size() + 1, end - start - key.size() - 1);
        // After the last line, start passes the end and the loop stops.
        start = end + 1;
    }
    return {};
}

}  // namespace

std::string ReadKernelModes(SystemCalls& sys, const std::string& device)
{
    if (device.empty())
        return {};
    return FirstLine(sys.ReadTextFile(ProcDirectory(device) + "/modes"));
}

std::optional<std::uint8_t> ReadEcr(SystemCalls& sys, std::uint16_t base)
{
    const std::uint8_t ecr = sys.InByte(static_cast<std::uint16_t>(base + lpt::kEcr));
    const std::uint8_t control = sys.InByte(static_cast<std::uint16_t>(base + lpt::kControl));
    // An idle ECP chip reads its FIFO as empty and not full.
    if (ecr == 0xFF || ecr == control || (ecr & (lpt::kEcrFifoEmpty | lpt::kEcrFifoFull)) != lpt::kEcrFifoEmpty)
        return std::nullopt;
    return ecr;
}

std::string ReadLockdown(SystemCalls& sys)
{
    // "none [integrity] confidentiality": the mode in force is the one in brackets.
    const std::string text = FirstLine(sys.ReadTextFile("/sys/kernel/security/lockdown"));
    const std::size_t open = text.find('[');
    // The search for ']' begins at '['; when '[' is missing it begins at npos and finds nothing,
    // so the text is refused.
    const std::size_t close = text.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    const std::string mode = text.substr(open + 1, close - open - 1);
    // "[none] integrity confidentiality" gives an empty string, the same as an unreadable file.
    return mode == "none" ? std::string() : mode;
}

std::vector<PciCard> FindPciCards(SystemCalls& sys)
{
    std::vector<std::string> slots = sys.ListDirectory(kPciDevices);
    std::sort(slots.begin(), slots.end());
    // The flag is taken from whether the parport_pc driver directory has entries, and it is set
    // the same on every card found.
    const bool parportPcLoaded = !sys.ListDirectory("/sys/bus/pci/drivers/parport_pc").empty();
    std::vector<PciCard> cards;
    for (const std::string& slot : slots) {
        const std::string dir = std::string(kPciDevices) + "/" + slot;
        const std::string pciClass = FirstLine(sys.ReadTextFile(dir + "/class"));
        const std::optional<std::string> uevent = sys.ReadTextFile(dir + "/uevent");
        PciCard card;
        card.slot = slot;
        card.driver = UeventValue(uevent, "DRIVER");
        // The class must begin "0x0701"; a card the parport_serial driver holds is kept even when
        // its class differs.
        card.parallelClass = pciClass.rfind("0x0701", 0) == 0;
        if (!card.parallelClass && card.driver != "parport_serial")
            continue;
        card.vendor = HexId(FirstLine(sys.ReadTextFile(dir + "/vendor")));
        card.device = HexId(FirstLine(sys.ReadTextFile(dir + "/device")));
        card.driverLoaded = parportPcLoaded;
        std::vector<std::string> entries = sys.ListDirectory(dir);
        std::sort(entries.begin(), entries.end());
        // Only "parport" followed by digits alone is kept: "parport1" becomes "/dev/parport1",
        // while "parport" on its own is refused.
        for (const std::string& entry : entries)
            if (entry.rfind("parport", 0) == 0 && entry.size() > 7 &&
                std::all_of(entry.begin() + 7, entry.end(), [](char c) { return c >= '0' && c <= '9'; }))
                card.devices.push_back("/dev/" + entry);
        cards.push_back(std::move(card));
    }
    return cards;
}

bool IsPrinterDriver(const std::string& name)
{
    // Any name that begins with "lp" counts.
    return name.rfind("lp", 0) == 0;
}

std::string DescribeHolder(const std::string& name)
{
    if (IsPrinterDriver(name))
        return name + " (the printer driver: a print job)";
    if (name.rfind("ppdev", 0) == 0)
        return name + " (another program, through ppdev)";
    return name;
}

std::string PortHolder(SystemCalls& sys, const std::string& device)
{
    const std::string active = FirstLine(sys.ReadTextFile(ProcDirectory(device) + "/devices/active"));
    // "none" means nobody holds the port and gives an empty string, as an unreadable file does;
    // SaysWhoHolds tells those two apart.
    return active == "none" ? std::string() : active;
}

bool SaysWhoHolds(SystemCalls& sys, const std::string& device)
{
    return sys.ReadTextFile(ProcDirectory(device) + "/devices/active").has_value();
}

std::vector<std::string> RegisteredDrivers(SystemCalls& sys, const std::string& device)
{
    std::vector<std::string> names;
    for (std::string& name : sys.ListDirectory(ProcDirectory(device) + "/devices"))
        if (name != "active")
            names.push_back(std::move(name));
    return names;
}

}  // namespace io
