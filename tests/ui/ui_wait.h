#pragma once
// How the window tests let time pass. Qt's animations (a tab sliding in, a dialog opening, a
// notice fading, a walk across the survey map) run on a clock the tests move by hand, so a test
// runs them to their end in a few steps however loaded the machine is. Timers (a notice's life,
// the pause after a fight, the sampling beat) still run on the wall clock: a test waits for what
// they do, never for a fixed time.

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>
#include <functional>

// Runs queued calls and deletes discarded widgets, as the end of a frame would.
inline void end_frame() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The animations' clock. Installed once for the whole run (test_ui_main.cpp); it moves only when
// a test moves it.
class AnimationClock : public QAnimationDriver {
  public:
    // One frame of a 60 Hz screen.
    static constexpr int FRAME_MS = 16;

    // The time since the clock was started: Qt adds it to the time it started at.
    qint64 elapsed() const override { return _now - _started; }

    // Moves the clock on by `ms` in frames, running every animation through the frames between.
    void run_for(int ms) {
        end_frame();
        for (int left = ms; left > 0; left -= FRAME_MS) {
            _now += left < FRAME_MS ? left : FRAME_MS;
            if (isRunning()) advance();
            end_frame();
        }
    }

    // Moves the clock on until no animation is running; true if every animation ended. A few of
    // Qt's own (a list's fling) follow the wall clock instead, so the limit is in wall time, long
    // enough for a loaded machine.
    bool run_out(int wall_ms = 20'000) {
        QDeadlineTimer deadline(wall_ms);
        end_frame();
        while (isRunning()) {
            if (deadline.hasExpired()) return false;
            _now += FRAME_MS;
            advance();
            end_frame();
        }
        return true;
    }

    static AnimationClock& get() {
        static AnimationClock* clock = [] {
            auto* c = new AnimationClock;
            c->install();
            return c;
        }();
        return *clock;
    }

  protected:
    void start() override {
        _started = _now;
        QAnimationDriver::start();
    }

  private:
    qint64 _now = 0;
    qint64 _started = 0;
};

// Runs the event loop, moving the animation clock a frame at a time, until the condition holds
// or `ms` of wall time have passed. The limit is there only so a broken test ends: it is long
// enough for a loaded machine.
inline bool wait_until(const std::function<bool()>& cond, int ms = 20'000) {
    QDeadlineTimer deadline(ms);
    while (!cond()) {
        if (deadline.hasExpired()) return false;
        AnimationClock::get().run_for(AnimationClock::FRAME_MS);
        QTest::qWait(5);
    }
    end_frame();
    return true;
}
