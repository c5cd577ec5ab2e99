#include "app/quit_signals.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

int g_pipe[2] = {-1, -1};
constexpr int SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

void on_signal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this one.
    const ssize_t n = ::write(g_pipe[1], &byte, 1);
    (void)n;
    errno = saved;
}

}  // namespace

void QuitSignals::catch_early() {
    if (g_pipe[0] >= 0) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int sig : SIGNALS) ::sigaction(sig, &sa, nullptr);
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    catch_early();
    if (g_pipe[0] < 0) return;
    // A byte already in the pipe (a signal before the application) wakes the loop at once.
    _notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &QuitSignals::_drain);
}

QuitSignals::~QuitSignals() {
    if (g_pipe[0] < 0) return;
    for (int sig : SIGNALS) ::signal(sig, SIG_DFL);
    delete _notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::_drain() {
    char buf[16];
    bool any = false;
    while (::read(g_pipe[0], buf, sizeof buf) > 0) any = true;
    if (any) Q_EMIT requested();
}

#else

// Elsewhere the platform's own lifecycle events save the game.
void QuitSignals::catch_early() {}
QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::_drain() {}

#endif
