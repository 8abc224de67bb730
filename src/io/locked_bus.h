// A bus that two threads share: the panel writes while the live signals view's sampler reads.
// The simulated port keeps its registers in memory and ppdev remembers the control byte and
// gives its claim up and takes it back while yielding, so only one access may run at a time;
// direct port instructions would need no lock, but one costs far less than the access.
#pragma once

#include "io/bus.h"

#include <mutex>

namespace io {

class LockedBus : public Bus {
public:
    // inner must outlive this bus.
    explicit LockedBus(Bus& inner) : m_inner(inner) {}

    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    std::string WayTo(std::uint16_t base) const override;
    // Held while the port is lent, so that no write lands on a port given away.
    bool Yield(std::uint16_t base) override;

private:
    Bus& m_inner;
    mutable std::mutex m_mutex;
};

}  // namespace io
