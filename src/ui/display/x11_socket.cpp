/*
 * Reaches an X server the way libxcb does and finds the authorisation to present to it. A DISPLAY
 * value is parsed by libxcb's own parser. The server is then reached on this machine through its
 * Unix socket, the abstract name first and then the file, or over TCP at port 6000 plus the
 * display number. That TCP route needs a host lookup that runs beside the caller, so the deadline
 * bounds it. Sockets are non-blocking and close-on-exec, and a network connect is finished by
 * polling within the same deadline. Once connected, the peer's address picks the
 * MIT-MAGIC-COOKIE-1 entry of the X authority file for the setup request.
 */
#include "ui/display/x11_socket.h"

#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace ui::display::x11 {
namespace {

constexpr int kFirstPort = 6000;
constexpr char kSocketBase[] = "/tmp/.X11-unix/X";
constexpr char kCookie[] = "MIT-MAGIC-COOKIE-1";

// A non-blocking Unix connect does not wait: a server whose queue of new clients is full gives
// EAGAIN, which X11Handshake::Open retries. errno is restored after close so the caller still
// reads why.
int ConnectUnix(const sockaddr_un& address, socklen_t length)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        return fd;
    int why = errno;
    close(fd);
    errno = why;
    return -1;
}

// Waits for a non-blocking connect to end: 0 when connected, else an errno value.
int FinishConnect(int fd, const Deadline& deadline)
{
    int ready = WaitFor(fd, POLLOUT, deadline);
    if (ready <= 0)
        return ready == 0 ? ETIMEDOUT : errno;
    int error = 0;
    socklen_t size = sizeof error;
    // Once the socket is writable, SO_ERROR holds how the connect ended; 0 there means connected.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

// The host's addresses, looked up beside the caller (by the C library's own thread) so that a
// name server that never answers costs no more than the deadline.
struct Lookup {
    // Kept together on the heap because getaddrinfo_a holds pointers to the host, service and
    // hints while the lookup runs, which may outlast LookUp.
    std::string host;
    std::string service;
    addrinfo hints{};
    gaicb request{};
};

addrinfo* LookUp(const std::string& host, int port, const Deadline& deadline, std::string& problem)
{
    auto lookup = std::make_unique<Lookup>(Lookup{host, std::to_string(port), {}, {}});
    lookup->hints.ai_socktype = SOCK_STREAM;
    // The port is always a number, so no services database is consulted.
    lookup->hints.ai_flags = AI_NUMERICSERV;
    std::string& name = lookup->host;
    // An IPv6 address may be written in brackets: "[::1]:0".
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        // Example: "[::1]" becomes "::1", looked up only as a numeric IPv6 address.
        name = name.substr(1, name.size() - 2);
        lookup->hints.ai_family = AF_INET6;
        lookup->hints.ai_flags |= AI_NUMERICHOST;
    }
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* requests[] = {&lookup->request};
    int error = getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr);
    if (error == 0)
        error = gai_error(&lookup->request);
    // Checks the request's state again after each gai_suspend; a signal or an early wake-up just
    // goes round once more.
    for (; error == EAI_INPROGRESS; error = gai_error(&lookup->request)) {
        auto left = deadline.end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            // A lookup that cannot be stopped still writes to its request: that is left to it.
            if (gai_cancel(&lookup->request) == EAI_NOTCANCELED)
                static_cast<void>(lookup.release());
            else if (lookup->request.ar_result)
                freeaddrinfo(lookup->request.ar_result);
            problem.clear();  // time is up
            return nullptr;
        }
        // Example: 1.25 s left gives a timespec of 1 s and 250000000 ns.
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        gai_suspend(requests, 1, &wait);  // whatever ended the wait, the request's state says
    }
    if (error != 0) {
        // EAI_SYSTEM leaves the reason in errno.
        problem = error == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(error);
        return nullptr;
    }
    // The address list belongs to the caller, which frees it with freeaddrinfo.
    return lookup->request.ar_result;
}

}  // namespace

std::optional<DisplayName> ParseDisplayName(const std::string& display)
{
    DisplayName name;
    char* host = nullptr;
    // xcb_parse_display fills the number and screen and allocates the host string, which is freed
    // just below.
    if (display.empty() || !xcb_parse_display(display.c_str(), &host, &name.number, &name.screen))
        return std::nullopt;
    name.host = host;
    std::free(host);
    // libxcb reads the protocol before the last '/' but does not hand it out.
    if (auto slash = display.rfind('/'); slash != std::string::npos)
        name.protocol = display.substr(0, slash);
    return name;
}

bool OverNetwork(const DisplayName& name)
{
    // Example: ":0" and "unix:0" are on this machine, "somehost:0" is over the network.
    return name.protocol != "unix" && !name.host.empty() && name.host != "unix";
}

int ConnectLocal(const DisplayName& name)
{
    // errno is set so the caller's message says why no local socket was tried.
    if (!name.protocol.empty() && name.protocol != "unix") {
        errno = EPROTONOSUPPORT;
        return -1;
    }
    // Example: display 1 gives /tmp/.X11-unix/X1.
    const std::string path = kSocketBase + std::to_string(name.number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The abstract name (a NUL, then the path) first, which the server also listens on.
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    int fd = ConnectUnix(address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size()));
    // Only a missing or refusing abstract socket falls through to the file. EAGAIN, a full queue,
    // returns here for the caller to retry.
    if (fd >= 0 || (errno != ENOENT && errno != ECONNREFUSED))
        return fd;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    // The address was zeroed, so the path ends in a NUL within the full-size address.
    return ConnectUnix(address, sizeof address);
}

int ConnectNetwork(const DisplayName& name, const Deadline& deadline, std::string& problem)
{
    const auto& p = name.protocol;
    if (!p.empty() && p != "tcp" && p != "inet" && p != "inet6") {
        problem = "the protocol \"" + p + "\" is not one X is reached by";
        return -1;
    }
    // An empty host means this machine. Example: display 2 is asked for on TCP port 6002.
    addrinfo* found = LookUp(name.host.empty() ? "localhost" : name.host, kFirstPort + name.number, deadline, problem);
    int fd = -1;
    // Addresses are tried in the order returned until one connects; `problem` keeps the last
    // failure, or the lookup's when none was found.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            problem = std::strerror(errno);
            continue;
        }
        int error = connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS)
            error = FinishConnect(fd, deadline);
        if (error != 0) {
            // A timeout leaves `problem` empty, which the caller reports as the deadline missed.
            problem = error == ETIMEDOUT ? "" : std::strerror(error);
            close(fd);
            fd = -1;
        }
    }
    if (found)
        freeaddrinfo(found);
    return fd;
}

Authorization AuthorizationFor(int fd, int number)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        peer.ss_family = AF_UNIX;  // some systems name no peer of a local socket
    // The authority file names the server by address: this machine's own by its host name.
    unsigned short family = FamilyLocal;
    std::string address;
    if (peer.ss_family == AF_INET6) {
        const in6_addr& a6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        // An IPv4 peer seen through an IPv6 socket is named by its four IPv4 bytes.
        if (IN6_IS_ADDR_V4MAPPED(&a6)) {
            in_addr a4;
            std::memcpy(&a4, a6.s6_addr + 12, 4);
            // A loopback peer is this machine, so it stays FamilyLocal and is named by host name
            // below.
            if (a4.s_addr != htonl(INADDR_LOOPBACK)) {
                family = XCB_FAMILY_INTERNET;
                address.assign(reinterpret_cast<const char*>(&a4), 4);
            }
        } else if (!IN6_IS_ADDR_LOOPBACK(&a6)) {
            family = XCB_FAMILY_INTERNET_6;
            address.assign(reinterpret_cast<const char*>(&a6), sizeof a6);
        }
    } else if (peer.ss_family == AF_INET) {
        const in_addr& a4 = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        if (a4.s_addr != htonl(INADDR_LOOPBACK)) {
            family = XCB_FAMILY_INTERNET;
            address.assign(reinterpret_cast<const char*>(&a4), sizeof a4);
        }
    } else if (peer.ss_family != AF_UNIX) {
        // Any other kind of peer gets no authorisation.
        return {};
    }
    if (family == FamilyLocal) {
        char host[256] = {};
        // One byte is held back so that a name gethostname cuts short still ends in a NUL.
        if (gethostname(host, sizeof host - 1) != 0)
            return {};
        address = host;
    }
    const std::string display = std::to_string(number);
    char* types[] = {const_cast<char*>(kCookie)};
    int typeLengths[] = {static_cast<int>(sizeof kCookie - 1)};
    // Only MIT-MAGIC-COOKIE-1 entries are asked for, matched on family, address and display
    // number.
    Xauth* entry = XauGetBestAuthByAddr(family, static_cast<unsigned short>(address.size()), address.data(),
                                        static_cast<unsigned short>(display.size()), display.data(), 1, types, typeLengths);
    if (!entry)
        return {};
    // Copied out before XauDisposeAuth frees the entry.
    Authorization found{std::string(entry->name, entry->name_length), std::string(entry->data, entry->data_length)};
    XauDisposeAuth(entry);
    return found;
}

}  // namespace ui::display::x11
