/*
 * Owns one capture on the followed port and one view over its ring; Follow replaces both when the
 * base changes, and the view always goes before the capture.
 */
#include "ui/signals/signals_session.h"

#include <cstdio>

namespace ui::panelsignals {

SignalsSession::SignalsSession(io::Bus& bus, ::live::ViewOptions options) : m_bus(bus), m_options(std::move(options))
{
}

SignalsSession::~SignalsSession()
{
    // The view reads the capture's ring: it goes first.
    m_view.reset();
    m_capture.reset();
}

void SignalsSession::Follow(std::optional<std::uint16_t> base)
{
    // The same base with a running capture, or no base again, changes nothing: Follow(0x378) twice
    // builds one capture.
    if (base == m_base && (m_capture || !base))
        return;
    m_view.reset();
    m_capture.reset();
    m_base = base;
    if (!base)
        return;
    m_capture = std::make_unique<::live::LiveCapture>(m_bus, *base, ::live::RingLimits{});
    m_view = std::make_unique<::live::SignalView>(m_capture->Ring(), m_options);
}

std::string SignalsSession::Title() const
{
    if (!m_base)
        return "Signals";
    char text[40];
    std::snprintf(text, sizeof text, "Signals - port %Xh", *m_base);
    return text;
}

}  // namespace ui::panelsignals
