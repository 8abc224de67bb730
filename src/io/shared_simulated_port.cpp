/*
 * Keeps the simulated port's data and control latches, and the demo's start time, in a small file
 * that each process of the user maps, so that writes in one process are read in another. Map opens
 * or creates the file and checks that it belongs to this user alone. Under an exclusive lock it
 * then sizes the file and sets it up once, recognised by its magic value. Reads rebuild each
 * register by loading the shared latches into a private SimulatedPort chip and reading it back,
 * and a playing demo overrides data, control and status. When no file can be mapped, the same
 * class runs on latches the process owns.
 */
#include "io/shared_simulated_port.h"

#include "io/candidate_ports.h"
#include "io/demo_source.h"
#include "io/register_map.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace io {
namespace {

using std::chrono::nanoseconds;

constexpr std::uint32_t kMagic = 0x56534c31;  // "VSL1": laid out as SharedLatches is here
constexpr const char* kFileName = "vellix-simulated-port";

nanoseconds SteadyNow()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

// Set by ShareSimulatedPort; until then MakeSimulatedPort hands out a private SimulatedPort with
// nothing shared.
bool g_shared = false;

// A port whose latches are mapped from a file and unmapped with it.
class MappedPort : public SharedSimulatedPort {
public:
    MappedPort(SharedLatches* latches, std::unique_ptr<SharedLatches> own)
        : SharedSimulatedPort(*latches, kDefaultBase, SteadyNow), m_latches(latches), m_own(std::move(own))
    {
    }
    ~MappedPort() override
    {
        StopDemo();
        // Only mapped latches are unmapped, while owned ones are freed with m_own; StopDemo runs
        // first so a demo this port started stops for the other processes too.
        if (!m_own)
            ::munmap(m_latches, sizeof(SharedLatches));
    }

private:
    SharedLatches* m_latches;
    std::unique_ptr<SharedLatches> m_own;
};

void SetUp(SharedLatches& latches)
{
    // A file already set up keeps its latches, so a later process joins the state the first left;
    // a freshly sized file is zero-filled, lacks the magic and is initialised, with the magic
    // stored last.
    if (latches.magic.load() == kMagic)
        return;
    latches.data = 0x00;
    // As the BIOS leaves a printer port: Init released, SelectIn asserted.
    latches.control = lpt::kIdleControl;
    latches.demoSince = 0;
    latches.magic = kMagic;
}

// The mapped latches, or null with the reason in note.
SharedLatches* Map(const std::string& dir, std::string& note)
{
    const std::string path = dir + "/" + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        note = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    SharedLatches* latches = nullptr;
    if (::fstat(fd, &st) != 0) {
        note = path + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        // Another user's memory, or memory others may write, would let them drive this port.
        note = path + " is not a file of this user's alone";
    } else if (::flock(fd, LOCK_EX) != 0 ||
               (st.st_size < static_cast<off_t>(sizeof(SharedLatches)) &&
                ::ftruncate(fd, sizeof(SharedLatches)) != 0)) {
        // The lock is taken before the size check and SetUp, so two processes starting together
        // cannot both size and set up a new file; a file already large enough is not truncated.
        note = path + ": " + std::strerror(errno);
    } else {
        void* memory = ::mmap(nullptr, sizeof(SharedLatches), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED) {
            note = path + ": " + std::strerror(errno);
        } else {
            latches = static_cast<SharedLatches*>(memory);
            SetUp(*latches);
        }
    }
    // Unlocked by hand: the mapping keeps the open file, and with it a lock, after the close.
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return latches;
}

}  // namespace

SharedSimulatedPort::SharedSimulatedPort(SharedLatches& latches, std::uint16_t base, Clock now)
    : m_latches(latches), m_base(base), m_now(std::move(now)), m_chip({base})
{
}

std::uint8_t SharedSimulatedPort::In(std::uint16_t port)
{
    // Ports outside data..control, such as an ECP chip's extended range, go to this process's chip
    // only and are not shared.
    if (port < m_base || port > m_base + lpt::kControl)
        return m_chip.In(port);
    std::uint8_t data = m_latches.data.load(std::memory_order_relaxed);
    std::uint8_t control = m_latches.control.load(std::memory_order_relaxed);
    const std::int64_t since = m_latches.demoSince.load(std::memory_order_relaxed);
    // demoSince holds the start plus one, so t is the demo's own time: a demo started at 5 ns
    // stores 6, and at 12 ns t is 12 - 5 = 7 ns.
    const nanoseconds t = m_now() - nanoseconds(since - 1);
    if (since != 0) {
        data = demo::DataRegister(t);
        control = demo::ControlRegister(control, t);
    }
    // The chip works out what each register reads from the latches, its plug included.
    m_chip.Out(m_base + lpt::kData, data);
    m_chip.Out(m_base + lpt::kControl, control);
    const std::uint8_t value = m_chip.In(port);
    // The demo's status is applied after the chip has passed the demo's outputs through the plug.
    return since != 0 && port == m_base + lpt::kStatus ? demo::StatusRegister(value, t) : value;
}

void SharedSimulatedPort::Out(std::uint16_t port, std::uint8_t value)
{
    // Only data and control are shared; writes to any other port reach this process's chip alone.
    if (port == m_base + lpt::kData)
        m_latches.data.store(value, std::memory_order_relaxed);
    else if (port == m_base + lpt::kControl)
        m_latches.control.store(value, std::memory_order_relaxed);
    else
        m_chip.Out(port, value);
}

std::string SharedSimulatedPort::WayTo(std::uint16_t base) const
{
    return m_chip.WayTo(base);
}

void SharedSimulatedPort::StartDemo()
{
    // Adding one keeps a start at clock 0 apart from 0, which means no demo plays.
    m_demoStarted = m_now().count() + 1;
    m_latches.demoSince.store(m_demoStarted);
}

void SharedSimulatedPort::StopDemo()
{
    if (m_demoStarted == 0)
        return;
    std::int64_t expected = m_demoStarted;
    // Clears the shared start only while it is still the value this port stored, so a demo started
    // later elsewhere keeps playing.
    m_latches.demoSince.compare_exchange_strong(expected, 0);
    m_demoStarted = 0;
}

std::unique_ptr<SharedSimulatedPort> OpenSharedSimulatedPort(std::string& note)
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    SharedLatches* latches = nullptr;
    // A missing or relative runtime directory is not used.
    if (dir == nullptr || dir[0] != '/')
        note = "XDG_RUNTIME_DIR is not set";
    else
        latches = Map(dir, note);
    if (latches != nullptr)
        return std::make_unique<MappedPort>(latches, nullptr);
    // The port still works, but other processes do not see it, and the note keeps Map's reason.
    note = "the simulated port is this program's alone (" + note + ")";
    auto own = std::make_unique<SharedLatches>();
    SetUp(*own);
    SharedLatches* ownLatches = own.get();
    return std::make_unique<MappedPort>(ownLatches, std::move(own));
}

std::unique_ptr<Bus> MakeSimulatedPort()
{
    if (!g_shared)
        return std::make_unique<SimulatedPort>(std::vector<std::uint16_t>{kDefaultBase});
    std::string note;
    return OpenSharedSimulatedPort(note);
}

void ShareSimulatedPort()
{
    g_shared = true;
}

}  // namespace io
