#include "app/single_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// The name the first copy listens under: one per data folder, outside it (a local server's name
// is a socket in the system's temporary folder).
QString server_name(const QString& dir) {
    const QByteArray where = QDir(dir).absolutePath().toUtf8();
    return QStringLiteral("ferrovane-") +
           QString::fromLatin1(
               QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(24));
}

}  // namespace

SingleCopy::SingleCopy(const QString& dir, QObject* parent)
    : QObject(parent), name_(server_name(dir)) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(LOCK_NAME));
#if defined(Q_OS_UNIX)
    // The system's own lock on an open file: it goes with the process that holds it, however that
    // ends, so a copy that crashed or was killed leaves nothing held and nothing to judge stale.
    // The file itself stays; only its lock counts.
    const QByteArray at = QFile::encodeName(path);
    lock_fd_ = ::open(at.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder that already holds the lock file still shares it.
    if (lock_fd_ < 0) lock_fd_ = ::open(at.constData(), O_RDONLY | O_CLOEXEC);
    // A folder where no file can be made has nothing to share, and the game goes on.
    if (lock_fd_ < 0) {
        first_ = true;
        return;
    }
    while (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        first_ = errno != EWOULDBLOCK;
        return;
    }
    first_ = true;
#else
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(0);
    first_ = lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError;
#endif
}

SingleCopy::~SingleCopy() {
#if defined(Q_OS_UNIX)
    if (lock_fd_ >= 0) ::close(lock_fd_);
#endif
}

void SingleCopy::listen(std::function<void()> to_front) {
    if (server_) return;
    server_ = new QLocalServer(this);
    // A socket left by a copy that crashed is ours to clear: this copy holds the lock.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return;
    connect(server_, &QLocalServer::newConnection, this, [this, to_front = std::move(to_front)] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            peer->disconnectFromServer();
            to_front();
        }
    });
}

int SingleCopy::hand_over() {
    // The running copy may still be starting: it listens once its window is up.
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    while (!told && waited.elapsed() < 10'000) {
        QLocalSocket socket;
        socket.connectToServer(name_);
        told = socket.waitForConnected(500);
        if (told)
            socket.disconnectFromServer();
        else
            QThread::msleep(100);
    }
    std::fprintf(stderr, "%s\n", ALREADY_RUNNING);
    // Its window came to the front; where it could not be reached, the player is told here.
    if (!told)
        QMessageBox::information(nullptr, QStringLiteral("Ferrovane"),
                                 QString::fromLatin1(ALREADY_RUNNING));
    return 0;
}
