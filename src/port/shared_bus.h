// While it lives, the installed bus is reached through a lock, so that a second thread (the live
// signals view's sampler) may read the port while the panel writes it.
#pragma once

#include "io/locked_bus.h"

namespace port {

class SharedInstalledBus {
public:
    SharedInstalledBus();
    ~SharedInstalledBus();
    SharedInstalledBus(const SharedInstalledBus&) = delete;
    SharedInstalledBus& operator=(const SharedInstalledBus&) = delete;

    // The bus for the other thread: the same lock the panel's accesses take.
    io::Bus& Bus() { return m_locked; }

private:
    io::Bus& m_previous;
    io::LockedBus m_locked;
};

}  // namespace port
