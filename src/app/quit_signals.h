#pragma once
// SIGTERM, SIGINT and SIGHUP (a desktop session logging out, Ctrl-C in a terminal, a system
// shutting down) end the game as closing its window does: saved first, then quit. A signal
// handler may do next to nothing safely, so it only writes a byte into a pipe; the pipe wakes the
// event loop, which sends `requested` between two frames, where saving is as safe as anywhere.
// `requested` is sent once: a second signal during the quit (Ctrl-C pressed twice) waits for the
// quit's save instead of cutting it short. Only a quit still stuck ten seconds after its signal
// is ended by the next one, as the system would have ended it.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
  public:
    // Catches the signals from here on, before there is an application to tell: one that comes
    // meanwhile waits in the pipe for the first QuitSignals. The constructor does it too.
    static void catch_early();
    // One at a time: the handlers are the process's own.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

  Q_SIGNALS:
    void requested();

  private:
    void _drain();
    QSocketNotifier* _notifier = nullptr;
    bool _requested = false;
};
