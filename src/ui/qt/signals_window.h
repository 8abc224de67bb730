// The Signals window beside the panel: draws the live signals model and passes keys, wheel,
// drag and clicks to it. It redraws on a timer of the screen's pace, and only when the model
// says that what it shows changed.
#pragma once

#include <QTimer>
#include <QWidget>

#include "afx/window.h"
#include "io/bus.h"
#include "ui/signals/signals_session.h"

namespace ui::qt {

class SignalsWindow : public QWidget {
public:
    // Samples the port the panel `top` shows, through bus; both must outlive the window.
    SignalsWindow(const afx::Window& top, io::Bus& bus, ::live::ViewOptions options);

    ::live::SignalView* View() { return m_session.View(); }
    // One frame: follows the panel's port, takes what is new and repaints if it changed.
    void Frame();

protected:
    // Sampling runs while the window is shown, and stops when it is closed.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // After input: repaint and tell assistive technology what the cursors now read.
    void Changed();

    const afx::Window& m_top;
    ui::panelsignals::SignalsSession m_session;
    QTimer m_frames;
    int m_dragX = -1;
    int m_wheel = 0;  // eighths of a degree not yet turned into a zoom step
};

}  // namespace ui::qt
