#pragma once
// One running copy of the game per data folder. Two copies on one folder (a double click, a second
// launch from a menu) would each load the save, play apart and overwrite each other's games at
// every autosave, so the first copy holds a lock file in the folder for as long as it runs, and a
// later start finds it held, asks the running copy to bring its window to the front, says the game
// is already running and ends without touching a file of the folder. A copy that crashed or was
// killed leaves no lock held.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class SingleCopy : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* LOCK_NAME = "ferrovane.lock";
    static constexpr const char* ALREADY_RUNNING = "Ferrovane is already running.";

    // Takes the lock of the data folder `dir` when no running copy holds it. Needs the
    // application (the lock tells a copy of this game from another program by its file name).
    explicit SingleCopy(const QString& dir, QObject* parent = nullptr);
    ~SingleCopy() override;

    // This is the one copy on the folder (or the folder cannot hold a lock at all: a read-only
    // folder is played from, but nothing can be saved there either way).
    bool first() const { return first_; }

    // In the first copy: `to_front` runs whenever a later start asks for the window.
    void listen(std::function<void()> to_front);

    // In a later copy: asks the first one for its window and says the game is already running;
    // the exit status for main.
    int hand_over();

  private:
    QString name_;
#if defined(Q_OS_UNIX)
    int lock_fd_ = -1;
#else
    std::unique_ptr<QLockFile> lock_;
#endif
    bool first_ = false;
    QLocalServer* server_ = nullptr;
};
