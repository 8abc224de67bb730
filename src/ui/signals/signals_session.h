// The live signals view of the panel's port: a capture on the bus the panel writes through,
// and the view's model over it, started again when the panel moves to another port.
#pragma once

#include "io/bus.h"
#include "signals/live_capture.h"
#include "signals/signal_view.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui::panelsignals {

class SignalsSession {
public:
    // bus must be safe to read from the capture's thread while the panel writes (io::LockedBus)
    // and outlive the session.
    SignalsSession(io::Bus& bus, ::live::ViewOptions options);
    ~SignalsSession();

    // Samples the port at base from now on, unless it already does; none stops sampling.
    void Follow(std::optional<std::uint16_t> base);
    // The model, or null while no port is sampled.
    ::live::SignalView* View() { return m_view.get(); }
    // "Signals - port 378h", for the window's title.
    std::string Title() const;

private:
    io::Bus& m_bus;
    ::live::ViewOptions m_options;
    std::optional<std::uint16_t> m_base;
    std::unique_ptr<::live::LiveCapture> m_capture;
    std::unique_ptr<::live::SignalView> m_view;
};

}  // namespace ui::panelsignals
