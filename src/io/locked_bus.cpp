/*
 * Each method holds the one mutex for the whole inner call, so the panel's writes and the
 * sampler's reads never overlap; Yield keeps it held for as long as the port is lent.
 */
#include "io/locked_bus.h"

namespace io {

std::uint8_t LockedBus::In(std::uint16_t port)
{
    std::lock_guard lock(m_mutex);
    return m_inner.In(port);
}

void LockedBus::Out(std::uint16_t port, std::uint8_t value)
{
    std::lock_guard lock(m_mutex);
    m_inner.Out(port, value);
}

std::string LockedBus::WayTo(std::uint16_t base) const
{
    std::lock_guard lock(m_mutex);
    return m_inner.WayTo(base);
}

bool LockedBus::Yield(std::uint16_t base)
{
    std::lock_guard lock(m_mutex);
    return m_inner.Yield(base);
}

}  // namespace io
