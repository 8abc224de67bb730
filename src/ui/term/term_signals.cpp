// The live signals strip in the terminal: opened from the panel by F2 or its menu, it takes the
// whole screen until Escape, F2 or q; the panel keeps running beneath it.
#include "ui/term/term_frontend.h"

#include "signals/view_input.h"
#include "ui/signals/panel_port.h"
#include "ui/term/signals_strip.h"

namespace ui::term {

bool TermFrontend::Offers(const afx::Window* top) const
{
    return m_signalsBus && top && ui::panelsignals::PanelBase(*top).has_value();
}

void TermFrontend::OpenSignals(afx::Window* top)
{
    if (!Offers(top))
        return;
    live::ViewOptions options;
    options.saveDirectory = ".";  // where the program was started, as the recorder's files go
    options.header.comment = "live signals view";
    m_signals = std::make_unique<ui::panelsignals::SignalsSession>(*m_signalsBus, options);
    m_signalsTop = top;
    m_signalsDirty = true;
    SignalsFrame();
}

void TermFrontend::CloseSignals()
{
    m_signals.reset();
    m_signalsTop = nullptr;
    m_screenDirty = true;  // the panel comes back whole
}

bool TermFrontend::SignalsKey(const KeyInput& key)
{
    if (!m_signals) {
        if (key.kind == KeyInput::Kind::Key && key.vk == VK_F2 && !m_menu.IsOpen() && Offers(Active())) {
            OpenSignals(Active());
            return true;
        }
        return false;
    }
    const bool closing = (key.kind == KeyInput::Kind::Key && (key.vk == VK_ESCAPE || key.vk == VK_F2)) ||
                         (key.kind == KeyInput::Kind::Char && key.ch == 'q');
    if (closing) {
        CloseSignals();
        return true;
    }
    live::SignalView* view = m_signals->View();
    if (!view)
        return true;  // the strip keeps every key while it is open
    if (key.kind == KeyInput::Kind::Char) {
        live::Press(*view, live::Key::Char, static_cast<char>(key.ch));
    } else if (key.vk == VK_SPACE) {
        live::Press(*view, live::Key::Char, ' ');
    } else {
        switch (key.vk) {
        case VK_LEFT: live::Press(*view, live::Key::Left); break;
        case VK_RIGHT: live::Press(*view, live::Key::Right); break;
        case VK_UP: live::Press(*view, live::Key::Up); break;
        case VK_DOWN: live::Press(*view, live::Key::Down); break;
        case VK_HOME: live::Press(*view, live::Key::Home); break;
        case VK_END: live::Press(*view, live::Key::End); break;
        default: break;
        }
    }
    m_signalsDirty = true;
    return true;
}

void TermFrontend::SignalsFrame()
{
    if (!m_signals)
        return;
    live::SignalView* before = m_signals->View();
    m_signals->Follow(ui::panelsignals::PanelBase(*m_signalsTop));
    live::SignalView* view = m_signals->View();
    if (view && (view->Update() || view != before))
        m_signalsDirty = true;
}

void TermFrontend::DrawSignals()
{
    if (!m_signalsDirty)
        return;
    m_signalsDirty = false;
    int lines = 0, cols = 0;
    getmaxyx(stdscr, lines, cols);
    werase(stdscr);
    if (live::SignalView* view = m_signals->View()) {
        const StripScreen screen = DrawStrip(*view, cols, lines, m_style.Utf8());
        for (std::size_t y = 0; y < screen.rows.size(); ++y)
            mvwaddnwstr(stdscr, static_cast<int>(y), 0, screen.rows[y].c_str(), std::min(cols, static_cast<int>(screen.rows[y].size())));
        // The cursors in reverse down the traces; their letters on the axis say which is which.
        for (int x : screen.markColumns)
            for (int y = screen.firstTraceRow; y <= screen.lastTraceRow && y < lines; ++y)
                mvwchgat(stdscr, y, x, 1, A_REVERSE, 0, nullptr);
    } else {
        mvwaddstr(stdscr, 0, 0, "Signals: the panel shows no port to sample");
    }
    wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace ui::term
