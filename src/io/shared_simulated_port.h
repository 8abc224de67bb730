// The simulated port one user's Vellix processes share: its data and control latches, and the
// demo when one plays, live in shared memory in the user's runtime directory, so that the panel
// on the simulated port, a recorder and a script in other terminals see the same registers. The
// chip and its loopback plug are the simulated port's (SimulatedPort).
#pragma once

#include "io/bus.h"
#include "io/simulated_port.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace io {

// What the memory holds; the first process to map it sets it up under a lock.
struct SharedLatches {
    std::atomic<std::uint32_t> magic;
    std::atomic<std::uint8_t> data;
    std::atomic<std::uint8_t> control;
    // When the demo began on the system's monotonic clock, plus one nanosecond; 0 while none
    // plays.
    std::atomic<std::int64_t> demoSince;
};

class SharedSimulatedPort : public Bus {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    // latches must outlive the port; now is the system's monotonic clock but in tests.
    SharedSimulatedPort(SharedLatches& latches, std::uint16_t base, Clock now);

    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    std::string WayTo(std::uint16_t base) const override;

    // Starts the demo source on the port's inputs, data and nStrobe from now on, for every
    // process that shares it, until StopDemo; the demo's time 0 is now.
    void StartDemo();
    // Stops the demo this port started, unless another has started one since.
    void StopDemo();

private:
    SharedLatches& m_latches;
    std::uint16_t m_base;
    Clock m_now;
    SimulatedPort m_chip;
    std::int64_t m_demoStarted = 0;
};

// The user's shared simulated port at the default base, from
// $XDG_RUNTIME_DIR/vellix-simulated-port (created 0600; refused if it is not a regular file of
// this user's that no one else may open); where there is none, a port of this process alone,
// and note says why. Never fails.
std::unique_ptr<SharedSimulatedPort> OpenSharedSimulatedPort(std::string& note);

// The simulated port a program gets when it names it or reaches no real port: a private one
// (tests) until ShareSimulatedPort() makes it the shared one (the executables).
std::unique_ptr<Bus> MakeSimulatedPort();
void ShareSimulatedPort();

}  // namespace io
