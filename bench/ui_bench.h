#pragma once
// What the window benchmarks share: letting Qt finish what it has queued, a shell that asks
// nothing of a window for a tab measured alone, and the CPU a running event loop costs over a span
// of real time, as a share of one core.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "kit/shell.h"

// Posted events and discarded widgets, as at the end of a frame.
inline void drain_events() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same, also letting queued work run (deferred rebuilds, layouts), a few rounds deep.
inline void drain() {
    for (int i = 0; i < 3; ++i) {
        drain_events();
        QCoreApplication::processEvents();
    }
}

// Nothing a tab would ask of a window is on the timed paths of a tab measured alone.
class QuietShell : public Shell {
  public:
    void pick(const QString&, const std::vector<PickOption>&, std::function<void(const QVariant&)>,
              const QString&) override {}
    QWidget* dialog(const QString&, const QString&, const std::vector<DialogButton>&) override {
        return nullptr;
    }
    void toast(const QString&) override {}
    QWidget* open_modal(const QString&) override { return nullptr; }
    void open_view(ModalView*) override {}
    void close_modal() override {}
    QWidget* modal() const override { return nullptr; }
    void open_map() override {}
    void open_space(const std::string&) override {}
};

// Runs the event loop for `ms` of real time and measures what the process spent meanwhile.
struct LoopCost {
    double real = 0.0;  // seconds
    double cpu = 0.0;   // seconds, user and system
    double percent_of_one_core() const { return real > 0.0 ? 100.0 * cpu / real : 0.0; }
};

inline LoopCost run_loop_for(int ms) {
    auto secs = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    rusage r0{}, r1{};
    getrusage(RUSAGE_SELF, &r0);
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    getrusage(RUSAGE_SELF, &r1);
    LoopCost c;
    c.real = double(wall.nsecsElapsed()) / 1e9;
    c.cpu = secs(r1.ru_utime) - secs(r0.ru_utime) + secs(r1.ru_stime) - secs(r0.ru_stime);
    return c;
}
