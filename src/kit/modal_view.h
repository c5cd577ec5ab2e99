#pragma once
// A full-screen view shown in the modal place of the window (the map, the space screen). It may
// take the back action for itself and advance its own animations every frame.

#include <QWidget>

class ModalView : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    // True when the view used the back action itself (a flight pauses, a trek stops).
    virtual bool go_back() { return false; }
    virtual void frame(double /*delta*/) {}
};
