/*
 * Bridges the framework's window model to Qt. Each top-level window that has a template gets a
 * TopView, changes to any window go to the view of its top, and destruction drops both the view
 * and any signals window kept for that top. Wait runs a nested QEventLoop that ends when Posted is
 * called or the single-shot deadline fires. m_loop points at that loop only while it runs, so both
 * quit paths do nothing between waits. Windows created since the previous wait are shown at the
 * start of each wait.
 */
#include "ui/qt/qt_frontend.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "ui/qt/signals_window.h"
#include "ui/qt/top_view.h"
#include "ui/signals/panel_port.h"

namespace ui::qt {

QtFrontend::QtFrontend()
{
    // Single-shot and precise, so a wait ends once and close to the limit it was given.
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_deadline, &QTimer::timeout, [this] {
        // The timer can only quit a loop that Wait is still running; between waits m_loop is null.
        if (m_loop)
            m_loop->quit();
    });
}

QtFrontend::~QtFrontend() = default;

bool QtFrontend::Created(afx::Window* top)
{
    // A window without a template gets no view, and the call returns false.
    if (!top->tmpl)
        return false;
    // The owner's view, if it has one, goes to the new view; an owner without a view gives null.
    m_views[top] = std::make_unique<TopView>(top, ViewOf(top->owner));
    // Only the panel, which has a port to show, offers the view of its lines.
    if (m_signalsBus && ui::panelsignals::PanelBase(*top).has_value())
        m_views[top]->OfferSignals([this, top] { OpenSignals(top); });
    return true;
}

void QtFrontend::Changed(afx::Window* w, afx::What what)
{
    if (TopView* view = ViewOf(w->Top()))
        view->Update(w, what);
}

void QtFrontend::Destroyed(afx::Window* top)
{
    // Both maps are keyed by the top window, so erasing a top that was never added does nothing.
    m_signals.erase(top);
    m_views.erase(top);
}

SignalsWindow* QtFrontend::OpenSignals(afx::Window* top)
{
    if (!m_signalsBus)
        return nullptr;
    // One signals window per top: it is made on the first open and reused afterwards, so opening
    // it again only brings it forward.
    std::unique_ptr<SignalsWindow>& window = m_signals[top];
    if (!window) {
        ::live::ViewOptions options;
        // Saved files go where the program was started, as the recorder's do.
        options.saveDirectory = ".";
        options.header.comment = "live signals view";
        window = std::make_unique<SignalsWindow>(*top, *m_signalsBus, options);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window.get();
}

void QtFrontend::BeginMove(afx::Window* top)
{
    if (TopView* view = ViewOf(top))
        view->BeginMove();
}

void QtFrontend::ShowSystemMenu(afx::Window* top)
{
    if (TopView* view = ViewOf(top))
        view->PopupSystemMenu();
}

void QtFrontend::Posted()
{
    m_woken = true;
    if (m_loop)
        m_loop->quit();
}

void QtFrontend::ShowPendingWindows()
{
    for (auto& [top, view] : m_views)
        view->ShowIfPending();
}

void QtFrontend::Wait(afx::Duration limit)
{
    ShowPendingWindows();
    // Input that arrived while the framework was busy is dispatched first.
    if (m_woken || limit <= afx::Duration::zero()) {
        m_woken = false;
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    m_loop = &loop;
    // A limit of max waits without a timer, until Posted ends the loop. Otherwise the count is
    // clamped to the largest int, because QTimer takes an int.
    if (limit != afx::Duration::max())
        m_deadline.start(static_cast<int>(std::min<afx::Duration::rep>(limit.count(), std::numeric_limits<int>::max())));
    loop.exec();
    m_deadline.stop();
    m_loop = nullptr;
    // Cleared after the loop, so a Posted that ended this wait does not also cut the next one
    // short.
    m_woken = false;
}

QWidget* QtFrontend::WidgetOf(const afx::Window* w) const
{
    // A control is found through its top window's view; a null window, or a top without a view,
    // gives null.
    TopView* view = w ? ViewOf(const_cast<afx::Window*>(w)->Top()) : nullptr;
    return view ? view->WidgetOf(w) : nullptr;
}

TopView* QtFrontend::ViewOf(const afx::Window* top) const
{
    auto it = m_views.find(top);
    return it == m_views.end() ? nullptr : it->second.get();
}

}  // namespace ui::qt
