#pragma once
// The display's frame loop: one precise timer, and the real time between two frames measured on a
// monotonic clock (a wall-clock change must not look like a long frame).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class FrameLoop : public QObject {
    Q_OBJECT
  public:
    explicit FrameLoop(QObject* parent = nullptr);
    void start(int interval_ms = 16);
    void stop();
    bool running() const { return _timer.isActive(); }

  Q_SIGNALS:
    // Real seconds since the previous frame.
    void frame(double delta);

  private:
    void _step();
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last_ns = 0;
};
