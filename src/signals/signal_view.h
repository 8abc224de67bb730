// The live signals view as a model: which window of time is shown, paused or live, the cursors,
// the trigger and what was last said. Front-ends draw it (see traces.h, time_axis.h) and pass
// their input to it (view_input.h); nothing here draws.
#pragma once

#include "record/vcd_sink.h"
#include "signals/change_ring.h"
#include "signals/picture.h"
#include "signals/traces.h"
#include "signals/trigger.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace live {

enum class TriggerState {
    Off,
    Armed,      // looking for the edge
    Capturing,  // found; filling the time after it
    Frozen,     // the picture around the edge is held
};

enum class SaveFormat { Vcd, Csv };
enum class SaveScope { Shown, Ring };

struct ViewOptions {
    std::chrono::nanoseconds span = std::chrono::milliseconds(200);
    std::string saveDirectory = ".";
    record::VcdHeader header;  // for saved VCD files
};

class SignalView {
public:
    // ring must outlive the view.
    SignalView(const ChangeRing& ring, ViewOptions options);

    // Takes what is new from the ring unless the picture is held, and looks for the trigger.
    // True if what is shown changed.
    bool Update();

    const Picture& Shown() const { return m_picture; }
    Window ShownWindow() const;
    // Where the time axis counts from: the trigger's edge while it holds the picture, else the
    // first sample.
    std::chrono::nanoseconds Origin() const;
    bool Held() const { return m_held; }
    bool Paused() const { return m_held && m_trigger != TriggerState::Frozen; }

    // Space: hold the picture, or go back to live (and arm the trigger again).
    void TogglePause();
    // Zoom by steps of the 1-2-5 ladder (positive: closer), keeping the time at `anchor` (a
    // fraction of the width) in place; live keeps to the newest.
    void Zoom(int steps, double anchor = 0.5);
    // Moves the window by a fraction of its span (positive: later); holds the picture first.
    void Pan(double fraction);
    void Drag(int dx, int width) { Pan(width > 0 ? -static_cast<double>(dx) / width : 0.0); }
    void ShowOldest();
    void GoLive();

    std::size_t SelectedRow() const { return m_row; }
    void SelectRow(int delta);

    // Cursors 0 (A) and 1 (B), as times; unset until placed.
    const std::optional<std::chrono::nanoseconds>& Cursor(int which) const { return m_cursors[which & 1]; }
    int ActiveCursor() const { return m_active; }
    // Makes the cursor the one the keys move, placing it mid-window if it is unset or out of sight.
    void SelectCursor(int which);
    void PlaceCursor(int which, int x, int width);
    void MoveCursor(double fraction);
    // Moves the active cursor to the selected row's next (or previous) edge.
    void CursorToEdge(bool forward);

    const TriggerSetting& Trigger() const { return m_setting; }
    TriggerState TriggerPhase() const { return m_trigger; }
    std::optional<std::chrono::nanoseconds> TriggerTime() const { return m_triggerAt; }
    // Off, single, repeat, off ...; arming takes the selected row.
    void CycleTrigger();
    void ToggleEdge();

    // Writes what is shown or the whole ring with the recorder's writers, into a new file in the
    // save directory; the outcome is the status. True if written.
    bool Save(SaveFormat format, SaveScope scope);
    // The last thing the view has to say: "Saved ..." or why not.
    const std::string& Status() const { return m_status; }

    std::chrono::nanoseconds Span() const { return m_span; }

private:
    void Arm();
    std::chrono::nanoseconds Post() const { return m_span / 10; }

    const ChangeRing& m_ring;
    ViewOptions m_options;
    Picture m_picture;
    Picture m_incoming;  // what arrives while a repeating trigger holds the picture
    std::uint64_t m_version = ~std::uint64_t{0};
    std::chrono::nanoseconds m_span;
    bool m_held = false;
    std::chrono::nanoseconds m_right{0};  // the window's end while held
    std::size_t m_row = 0;
    std::array<std::optional<std::chrono::nanoseconds>, 2> m_cursors;
    int m_active = 0;
    TriggerSetting m_setting;
    TriggerState m_trigger = TriggerState::Off;
    std::optional<std::chrono::nanoseconds> m_triggerAt;
    std::uint64_t m_scanFrom = 0;
    std::string m_status;
};

}  // namespace live
