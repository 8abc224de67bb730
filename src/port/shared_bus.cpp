/*
 * While alive, installs a lock-guarded wrapper of the current bus; destruction reinstalls the
 * previous bus.
 */
#include "port/shared_bus.h"

#include "port/portio.h"

namespace port {

SharedInstalledBus::SharedInstalledBus() : m_previous(InstalledBus()), m_locked(m_previous)
{
    InstallBus(&m_locked);
}

SharedInstalledBus::~SharedInstalledBus()
{
    InstallBus(&m_previous);
}

}  // namespace port
