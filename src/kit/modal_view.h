#pragma once
// A full-screen view shown in the modal place of the window (the map, the space screen). It may
// take the back action for itself and advance its own animations every frame.

#include <QRect>
#include <QWidget>

class ModalView : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    // True when the view used the back action itself (a flight pauses, a trek stops).
    virtual bool go_back() { return false; }
    virtual void frame(double /*delta*/) {}
    // Where the window's notices may lie over the view, in the view's coordinates, clear of its
    // headings, buttons and gauges; an invalid rectangle leaves the choice to the window.
    virtual QRect notice_area() const { return {}; }
    // True when the view paints every pixel of its area opaquely (the flight's sky): what lies
    // behind it then need not be painted while it is open. A view that lets the screen behind
    // show through keeps the default.
    virtual bool opaque() const { return false; }
};
