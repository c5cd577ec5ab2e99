#include "app/quit_signals.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

int g_pipe[2] = {-1, -1};
constexpr int SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// When the first signal came, in monotonic nanoseconds; 0 before it.
std::atomic<long long> g_first_ns{0};
// A quit still under way this long after its signal is stuck: the next signal ends the program.
constexpr long long STUCK_NS = 10'000'000'000LL;

void on_signal(int sig) {
    const int saved = errno;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = now.tv_sec * 1'000'000'000LL + now.tv_nsec + 1;
    long long first = 0;
    if (!g_first_ns.compare_exchange_strong(first, ns) && ns - first > STUCK_NS) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        errno = saved;
        return;
    }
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
    // The handlers stay: a second signal during the quit (Ctrl-C pressed twice) waits for it.
    sa.sa_flags = SA_RESTART;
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
    delete _notifier;
    _notifier = nullptr;
    // On the way out after a quit the handlers and their pipe stay, with nobody left to read it:
    // a late second signal lets the program end as it was going to.
    if (_requested) return;
    for (int sig : SIGNALS) ::signal(sig, SIG_DFL);
    g_first_ns = 0;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::_drain() {
    char buf[16];
    bool any = false;
    while (::read(g_pipe[0], buf, sizeof buf) > 0) any = true;
    // The quit is asked for once, however many signals come.
    if (any && !_requested) {
        _requested = true;
        Q_EMIT requested();
    }
}

#else

// Elsewhere the platform's own lifecycle events save the game.
void QuitSignals::catch_early() {}
QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::_drain() {}

#endif
