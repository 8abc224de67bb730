/*
 * Hosts a live signals session in a widget. While the window is shown, a 16 ms timer runs Frame,
 * which points the session at the panel's current port base and repaints when the view has changed
 * or been replaced. Key, wheel, click and drag handlers turn input into calls on the current view
 * and then call Changed. Changed repaints and updates the accessible description only when its
 * text differs. Every handler takes the view afresh from the session, because Frame may replace it
 * or leave none.
 */
#include "ui/qt/signals_window.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "signals/readout.h"
#include "signals/view_input.h"
#include "ui/qt/signals_painter.h"
#include "ui/signals/panel_port.h"

namespace ui::qt {

namespace {

// The screen's pace at most: a frame every 16 ms.
constexpr int kFrameMs = 16;

// Only arrows, Home and End have names here; any other key is passed on as its text character.
std::optional<::live::Key> NamedKey(int key)
{
    switch (key) {
    case Qt::Key_Left: return ::live::Key::Left;
    case Qt::Key_Right: return ::live::Key::Right;
    case Qt::Key_Up: return ::live::Key::Up;
    case Qt::Key_Down: return ::live::Key::Down;
    case Qt::Key_Home: return ::live::Key::Home;
    case Qt::Key_End: return ::live::Key::End;
    default: return std::nullopt;
    }
}

}  // namespace

SignalsWindow::SignalsWindow(const afx::Window& top, io::Bus& bus, ::live::ViewOptions options)
    : m_top(top), m_session(bus, std::move(options))
{
    // The paint handler fills the whole widget itself, whether or not there is a view, so Qt need
    // not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Signals"));
    resize(900, 560);
    m_frames.setInterval(kFrameMs);
    QObject::connect(&m_frames, &QTimer::timeout, this, [this] { Frame(); });
}

void SignalsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frames.start();
    // Frame and Changed run once at show, so the first picture and readout do not wait for the
    // timer.
    Frame();
    Changed();
}

void SignalsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_frames.stop();
    // While hidden, the session is given no port base to follow; the next show follows the panel
    // again.
    m_session.Follow(std::nullopt);
}

void SignalsWindow::Frame()
{
    // The port base is read on every frame, so a change of port is followed within one frame, and
    // the title follows it.
    const std::optional<std::uint16_t> base = ui::panelsignals::PanelBase(m_top);
    ::live::SignalView* before = m_session.View();
    m_session.Follow(base);
    setWindowTitle(QString::fromStdString(m_session.Title()));
    ::live::SignalView* view = m_session.View();
    const auto phase = view ? view->TriggerPhase() : ::live::TriggerState::Off;
    // A repaint happens when the view reports an update or is no longer the view from before
    // Follow.
    if (view && (view->Update() || view != before))
        update();
    // A change of trigger phase also refreshes the spoken readout, not only the picture.
    if (view && view->TriggerPhase() != phase)
        Changed();
}

void SignalsWindow::Changed()
{
    update();
    const QString readout = m_session.View() ? QString::fromStdString(::live::SpokenReadout(*m_session.View()))
                                             : QStringLiteral("No port to sample");
    // Text that has not changed sends no accessibility event, so the same readout is not announced
    // twice.
    if (readout == accessibleDescription())
        return;
    setAccessibleDescription(readout);
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void SignalsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (::live::SignalView* view = m_session.View())
        PaintSignals(painter, *view, LayOut(size(), fontMetrics()), palette());
    else
        painter.fillRect(rect(), palette().color(QPalette::Base));
}

void SignalsWindow::keyPressEvent(QKeyEvent* event)
{
    ::live::SignalView* view = m_session.View();
    // Escape and F2 close the window before the view ever sees the key.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F2) {
        close();
        return;
    }
    const std::optional<::live::Key> named = NamedKey(event->key());
    const QString text = event->text();
    // Only a single ASCII character is offered to the view; anything else becomes 0 and is not
    // offered.
    const char ch = text.size() == 1 && text.at(0).unicode() < 0x80 ? static_cast<char>(text.at(0).unicode()) : 0;
    // A key the view does not take goes on to QWidget's handler.
    if (view && (named ? ::live::Press(*view, *named) : ch && ::live::Press(*view, ::live::Key::Char, ch))) {
        Changed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SignalsWindow::wheelEvent(QWheelEvent* event)
{
    ::live::SignalView* view = m_session.View();
    const SignalsLayout layout = LayOut(size(), fontMetrics());
    if (!view || layout.traces.width() <= 0)
        return;
    // A notch is 120 eighths of a degree; finer wheels add up to one.
    m_wheel += event->angleDelta().y();
    // Only whole notches zoom. For example, two 60-unit events from a fine wheel add up to 120 and
    // zoom one step. The remainder carries over to the next event, and negative totals zoom the
    // other way.
    const int steps = m_wheel / 120;
    m_wheel -= steps * 120;
    if (steps == 0)
        return;
    // The zoom is anchored at the pointer's fraction across the traces, clamped to 0..1 when the
    // pointer is over the labels.
    const double at = (event->position().x() - layout.traces.left()) / layout.traces.width();
    view->Zoom(steps, std::clamp(at, 0.0, 1.0));
    Changed();
}

void SignalsWindow::mousePressEvent(QMouseEvent* event)
{
    ::live::SignalView* view = m_session.View();
    const SignalsLayout layout = LayOut(size(), fontMetrics());
    const int x = static_cast<int>(event->position().x()) - layout.traces.left();
    // The press position is kept even outside the traces, so a drag may start over the labels.
    m_dragX = static_cast<int>(event->position().x());
    if (!view || x < 0 || x >= layout.traces.width())
        return;
    // Left places cursor A, right cursor B; the middle button only drags.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        view->PlaceCursor(event->button() == Qt::LeftButton ? 0 : 1, x, layout.traces.width());
        Changed();
    }
}

void SignalsWindow::mouseMoveEvent(QMouseEvent* event)
{
    ::live::SignalView* view = m_session.View();
    // Only left or middle drags pan, and only once a press position is known (m_dragX not below
    // zero).
    if (!view || !(event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) || m_dragX < 0)
        return;
    const int x = static_cast<int>(event->position().x());
    // Each move pans by its own pixel distance since the last move, measured against the traces'
    // width.
    view->Drag(x - m_dragX, LayOut(size(), fontMetrics()).traces.width());
    m_dragX = x;
    Changed();
}

}  // namespace ui::qt
