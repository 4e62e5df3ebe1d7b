/*
 * Keeps one instance of the program per user. Each instance listens on a local socket named after
 * its process id, inside a folder only this user may enter. A newer instance calls
 * otherInstanceRunning first: it probes every other socket there, records those that answer in
 * runningPeers_, and removes dead ones. askOthersToQuit then sends each recorded peer one
 * "close\n" line and clears the list. listen() starts this instance's server, and onNewConnection
 * emits quitRequested when that exact line arrives. problem_ holds the reason the last folder
 * check or listen failed.
 */
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace fretlark {

namespace {
constexpr int kConnectTimeoutMs = 300;
constexpr int kWriteTimeoutMs = 500;
const QByteArray kQuitRequest = QByteArrayLiteral("close\n");
const QString kSocketPrefix = QStringLiteral("instance-");
} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , folder_(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime location the fallback folder is still per user; for uid 1000 it becomes
    // "<temp>/fretlark-synth-1000/fretlark-synth".
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/fretlark-synth-%1").arg(getuid());
    return base + QStringLiteral("/fretlark-synth");
}

QString SingleInstance::socketPath() const
{
    return folder_ + QLatin1Char('/') + kSocketPrefix
        + QString::number(QCoreApplication::applicationPid());
}

bool SingleInstance::ensurePrivateFolder()
{
    const QByteArray path = QFile::encodeName(folder_);
    // Only the parent is made here, so that mkdir below creates the folder itself with mode 0700.
    QDir().mkpath(QFileInfo(folder_).absolutePath());
    // An existing folder is accepted; the lstat check below then decides whether it may be used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        problem_ = QStringLiteral("cannot create %1").arg(folder_);
        return false;
    }
    // Only a real folder of ours that nobody else can enter will do: anything
    // else could let another user see or answer our requests.
    struct stat st { };
    // lstat does not follow links, so a symlink fails S_ISDIR. Any group or other bit fails too:
    // 0755 is refused, 0700 passes.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0) {
        problem_ = QStringLiteral("%1 is not a private folder of this user").arg(folder_);
        return false;
    }
    problem_.clear();
    return true;
}

bool SingleInstance::otherInstanceRunning()
{
    // Cleared first, so a failed folder check leaves no peers from an earlier call for
    // askOthersToQuit.
    runningPeers_.clear();
    if (!ensurePrivateFolder())
        return false;
    const QDir dir(folder_);
    const QString own = socketPath();
    for (const QString& name :
        dir.entryList({ kSocketPrefix + QLatin1Char('*') }, QDir::System | QDir::Files)) {
        const QString path = dir.filePath(name);
        if (path == own)
            continue;
        QLocalSocket probe;
        probe.connectToServer(path);
        // A peer that times out is neither recorded nor removed; only a refused or missing server
        // counts as dead.
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            runningPeers_ << path;
            probe.disconnectFromServer();
        } else if (probe.error() == QLocalSocket::ConnectionRefusedError
            || probe.error() == QLocalSocket::ServerNotFoundError) {
            QFile::remove(path); // left behind by an instance that crashed
        }
    }
    return !runningPeers_.isEmpty();
}

void SingleInstance::askOthersToQuit()
{
    for (const QString& path : std::as_const(runningPeers_)) {
        QLocalSocket socket;
        socket.connectToServer(path);
        // A peer that ended after the probe is skipped.
        if (!socket.waitForConnected(kConnectTimeoutMs))
            continue;
        socket.write(kQuitRequest);
        // Waits so the request leaves before the disconnect.
        socket.waitForBytesWritten(kWriteTimeoutMs);
        socket.disconnectFromServer();
    }
    runningPeers_.clear();
}

bool SingleInstance::listen()
{
    // A second call keeps the running server and reports success.
    if (server_)
        return true;
    if (!ensurePrivateFolder())
        return false;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Clears a socket file left at our own path, so that listen does not fail on it.
    QLocalServer::removeServer(socketPath());
    if (!server->listen(socketPath())) {
        problem_ = server->errorString();
        // Not yet stored in server_, so it is freed here.
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    // Drains every pending connection, since one signal may stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                // Only the exact line "close\n" counts; any other line is read and dropped.
                if (socket->readLine(64) == kQuitRequest) {
                    emit quitRequested();
                    return;
                }
            }
            // Data with no complete line that is already longer than 64 bytes cannot be a request,
            // so the connection is dropped.
            if (socket->bytesAvailable() > 64)
                socket->abort(); // not one of ours
        });
    }
}

} // namespace fretlark
