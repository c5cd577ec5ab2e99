/*
 * Each timer tick emits the time measured since the last one, so a late tick gives a longer delta.
 */
#include "app/frame_loop.h"

FrameLoop::FrameLoop(QObject* parent) : QObject(parent) {
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &FrameLoop::_step);
}

void FrameLoop::start(int interval_ms) {
    _clock.start();
    // Zeroed with the restarted clock, so time spent stopped is not counted.
    _last_ns = 0;
    _timer.start(interval_ms);
}

void FrameLoop::stop() {
    _timer.stop();
}

void FrameLoop::_step() {
    const qint64 now = _clock.nsecsElapsed();
    const double delta = double(now - _last_ns) / 1e9;
    _last_ns = now;
    Q_EMIT frame(delta > 0 ? delta : 0.0);
}
