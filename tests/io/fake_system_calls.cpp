/*
 * Stands in for the operating system in io tests. Most calls append a readable line to calls and
 * then answer from the public tables a test fills beforehand, so a test can script outcomes and
 * check the order of requests with FirstCall. Ioctl and IoctlWithin share Answer and differ only
 * in what a waiting claim returns and how it is logged. The exclusive map tracks PPEXCL per
 * descriptor from Open to Close. Error tables hold positive errno values that the calls return
 * negated, except openResults, which is returned as stored.
 */
#include "fake_system_calls.h"

#include <cstdio>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

namespace iotest {
namespace {

std::string Hex(unsigned long value)
{
    // 24 bytes hold "%#lx" of any 64-bit value: "0x", 16 digits and the terminator; 0x378 prints
    // as "0x378".
    char text[24];
    std::snprintf(text, sizeof text, "%#lx", value);
    return text;
}

const char* RequestName(unsigned long request)
{
    switch (request) {
    case PPEXCL: return "PPEXCL";
    case PPCLAIM: return "PPCLAIM";
    case PPRELEASE: return "PPRELEASE";
    case PPRDATA: return "PPRDATA";
    case PPWDATA: return "PPWDATA";
    case PPRSTATUS: return "PPRSTATUS";
    case PPRCONTROL: return "PPRCONTROL";
    case PPWCONTROL: return "PPWCONTROL";
    case PPFCONTROL: return "PPFCONTROL";
    case PPDATADIR: return "PPDATADIR";
    case PPYIELD: return "PPYIELD";
    default: return "unknown";
    }
}

}  // namespace

void FakeSystemCalls::AddLinuxPort(int number, unsigned base, int fd)
{
    // Example: AddLinuxPort(0, 0x378, 5) makes /proc/sys/dev/parport/parport0/base-addr read
    // "888\t0\n" and /dev/parport0 open as 5.
    const std::string name = "parport" + std::to_string(number);
    directories["/proc/sys/dev/parport"].push_back(name);
    files["/proc/sys/dev/parport/" + name + "/base-addr"] = std::to_string(base) + "\t0\n";
    openResults["/dev/" + name] = fd;
}

std::uint8_t FakeSystemCalls::InByte(std::uint16_t port)
{
    char line[32];
    std::snprintf(line, sizeof line, "inb 0x%x", port);
    calls.push_back(line);
    const auto found = inBytes.find(port);
    return found == inBytes.end() ? 0xFF : found->second;
}

void FakeSystemCalls::AddUsbPrinter(const std::string& name)
{
    directories["/dev/usb"].push_back(name);
}

std::size_t FakeSystemCalls::FirstCall(const std::string& prefix) const
{
    // compare(0, n, prefix) matches only at the start, so "ioctl 5" finds "ioctl 5 PPCLAIM" but
    // also "ioctl 57 ...".
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].compare(0, prefix.size(), prefix) == 0)
            return i;
    return calls.size();
}

int FakeSystemCalls::IoPerm(unsigned long first, unsigned long count, bool enable)
{
    calls.push_back("ioperm " + Hex(first) + " " + std::to_string(count) + (enable ? " on" : " off"));
    // Releasing always succeeds; when enabling, a per-base entry wins over iopermError, and an
    // error of 0 returns 0.
    if (!enable)
        return 0;
    auto it = iopermErrorAt.find(first);
    const int error = it != iopermErrorAt.end() ? it->second : iopermError;
    return -error;
}

int FakeSystemCalls::Open(const std::string& path)
{
    calls.push_back("open " + path);
    auto it = openResults.find(path);
    const int result = it != openResults.end() ? it->second : -ENOENT;
    // A new descriptor starts non-exclusive, so a reused fd does not inherit PPEXCL from an
    // earlier open.
    if (result >= 0)
        exclusive[result] = false;
    return result;
}

std::string FakeSystemCalls::IoctlLine(int fd, unsigned long request, void* arg) const
{
    std::string line = "ioctl " + std::to_string(fd) + " " + RequestName(request);
    // For these requests arg must point to the byte written or the int direction; read requests
    // log no value.
    if (request == PPWDATA || request == PPWCONTROL)
        line += " " + Hex(*static_cast<unsigned char*>(arg));
    else if (request == PPDATADIR)
        line += " " + std::to_string(*static_cast<int*>(arg));
    return line;
}

int FakeSystemCalls::Ioctl(int fd, unsigned long request, void* arg)
{
    // Answer runs before logging so a waiting claim can be tagged; a scripted EDEADLK error gets
    // the same tag.
    const int result = Answer(fd, request, arg, -EDEADLK);
    calls.push_back(IoctlLine(fd, request, arg) + (result == -EDEADLK ? " waits for ever" : ""));
    return result;
}

int FakeSystemCalls::IoctlWithin(int fd, unsigned long request, void* arg,
                                 std::chrono::milliseconds deadline)
{
    calls.push_back(IoctlLine(fd, request, arg) + " within " + std::to_string(deadline.count()) +
                    " ms");
    return Answer(fd, request, arg, -EINTR);
}

int FakeSystemCalls::Answer(int fd, unsigned long request, void* arg, int waitsResult)
{
    // A request-wide error wins over everything, even PPEXCL marking the descriptor; claim checks
    // then run as claimErrors, exclusiveClaimErrors, claimWaits.
    if (auto it = ioctlErrors.find(request); it != ioctlErrors.end())
        return -it->second;
    if (request == PPEXCL)
        exclusive[fd] = true;
    if (request == PPCLAIM) {
        if (auto it = claimErrors.find(fd); it != claimErrors.end())
            return -it->second;
        // exclusive[fd] inserts false for a descriptor never opened.
        if (auto it = exclusiveClaimErrors.find(fd); it != exclusiveClaimErrors.end() && exclusive[fd])
            return -it->second;
        if (claimWaits.count(fd) != 0)
            return waitsResult;
    }
    // erase returns 1 only for a listed fd, so each entry acts on one PPYIELD; a fd in both sets
    // counts a switch and returns 1.
    if (request == PPYIELD && othersWaiting.erase(fd) != 0)
        ++threadSwitches;
    if (request == PPYIELD && yieldWaits.erase(fd) != 0)
        return 1;
    if (request == PPRDATA || request == PPRSTATUS || request == PPRCONTROL)
        *static_cast<unsigned char*>(arg) = readValues[request];
    return 0;
}

int FakeSystemCalls::Close(int fd)
{
    calls.push_back("close " + std::to_string(fd));
    exclusive.erase(fd);
    return 0;
}

std::optional<std::string> FakeSystemCalls::ReadTextFile(const std::string& path)
{
    auto it = files.find(path);
    if (it == files.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> FakeSystemCalls::ListDirectory(const std::string& path)
{
    auto it = directories.find(path);
    // An unknown directory lists as empty.
    return it != directories.end() ? it->second : std::vector<std::string>{};
}

io::Identity FakeSystemCalls::GetIdentity()
{
    return identity;
}

int FakeSystemCalls::SetIdentity(uid_t uid, gid_t gid)
{
    calls.push_back("setidentity " + std::to_string(uid) + " " + std::to_string(gid));
    if (setIdentityError != 0)
        return -setIdentityError;
    if (setIdentitySticks)
        identity = {uid, uid, uid, gid, gid, gid};
    return 0;
}

int FakeSystemCalls::ClearCapabilities()
{
    calls.push_back("clearcaps");
    return -clearCapabilitiesError;
}

long FakeSystemCalls::ThreadSwitches()
{
    return threadSwitches;
}

int FakeSystemCalls::SetRealtimeScheduling(int priority)
{
    calls.push_back("realtime " + std::to_string(priority));
    return -realtimeError;
}

void FakeSystemCalls::Sleep(std::chrono::microseconds duration)
{
    calls.push_back("sleep");
    // No real time passes; the hook runs after "sleep" is logged, so calls it makes appear after
    // it.
    slept += duration;
    if (whileAsleep)
        whileAsleep();
}

int FakeSystemCalls::LockMemory()
{
    calls.push_back("lockmemory");
    return -lockError;
}

}  // namespace iotest
