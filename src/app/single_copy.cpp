#include "app/single_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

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
    : QObject(parent), name_(server_name(dir)), lock_(QDir(dir).filePath(LOCK_NAME)) {
    // Only a lock whose process is gone is stale: the game runs for days, and a lock's age says
    // nothing about whether its copy still runs.
    lock_.setStaleLockTime(0);
    if (lock_.tryLock(0)) {
        first_ = true;
        return;
    }
    // Held by a running copy: this one is not the first. Anything else (a folder where no file
    // can be made) leaves nothing to share, and the game goes on.
    first_ = lock_.error() != QLockFile::LockFailedError;
}

SingleCopy::~SingleCopy() {
    if (lock_.isLocked()) lock_.unlock();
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
