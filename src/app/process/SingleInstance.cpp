// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process/SingleInstance.h"

#include "app/process/InstanceLock.h"
#include "platform/ProgramIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace fretlark {

namespace {
// Generous: a running instance may be busy opening its device or drawing.
constexpr int kConnectTimeoutMs = 2000;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 1000;
// How long a request is tried again while the running instance is swamped.
constexpr int kAskPatienceMs = 10000;
constexpr int kRetryPauseMs = 20;
// A starting instance holds the lock only while it looks and starts listening.
constexpr int kClaimPatienceMs = 15000;
// Quitting does not wait long: without the lock only the tidying is skipped.
constexpr int kReleasePatienceMs = 1000;
constexpr int kFolderRetries = 5;
const QByteArray kQuitRequest = QByteArrayLiteral("close\n");
const QByteArray kAcknowledgement = QByteArrayLiteral("ok\n");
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
    const QString folderName = QLatin1String(identity::kCommandName);
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/%1-%2").arg(folderName).arg(getuid());
    return base + QLatin1Char('/') + folderName;
}

QString SingleInstance::socketPath() const
{
    return folder_ + QLatin1Char('/') + kSocketPrefix
        + QString::number(QCoreApplication::applicationPid());
}

bool SingleInstance::listening() const { return server_ && server_->isListening(); }

bool SingleInstance::ensurePrivateFolder()
{
    const QByteArray path = QFile::encodeName(folder_);
    QDir().mkpath(QFileInfo(folder_).absolutePath());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        problem_ = QStringLiteral("cannot create %1").arg(folder_);
        return false;
    }
    // Only a real folder of ours that nobody else can enter will do: anything
    // else could let another user see or answer our requests.
    struct stat st { };
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0) {
        problem_ = QStringLiteral("%1 is not a private folder of this user").arg(folder_);
        return false;
    }
    problem_.clear();
    return true;
}

bool SingleInstance::claim()
{
    runningPeers_.clear();
    InstanceLock lock(folder_);
    for (int attempt = 0; attempt < kFolderRetries && !lock.held(); ++attempt) {
        if (!ensurePrivateFolder())
            return false;
        switch (lock.acquire(kClaimPatienceMs)) {
        case InstanceLock::Result::Locked:
        case InstanceLock::Result::FolderGone:
            break;
        case InstanceLock::Result::TimedOut:
            problem_ = QStringLiteral("another start holds %1/%2 too long")
                           .arg(folder_, InstanceLock::fileName());
            return false;
        case InstanceLock::Result::Failed:
            problem_ = QStringLiteral("cannot lock %1/%2").arg(folder_, InstanceLock::fileName());
            return false;
        }
    }
    if (!lock.held()) {
        problem_ = QStringLiteral("%1 keeps disappearing").arg(folder_);
        return false;
    }
    findRunningPeers();
    listen();
    return !runningPeers_.isEmpty();
}

void SingleInstance::findRunningPeers()
{
    const QDir dir(folder_);
    const QString own = socketPath();
    for (const QString& name :
        dir.entryList({ kSocketPrefix + QLatin1Char('*') }, QDir::System | QDir::Files)) {
        const QString path = dir.filePath(name);
        if (path == own)
            continue;
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            runningPeers_ << path;
            probe.abort();
        } else if (probe.error() == QLocalSocket::ConnectionRefusedError
            || probe.error() == QLocalSocket::ServerNotFoundError) {
            QFile::remove(path); // left behind by an instance that crashed
        } else {
            runningPeers_ << path; // alive but too busy to answer now
        }
    }
}

void SingleInstance::askOthersToQuit()
{
    for (const QString& path : std::as_const(runningPeers_)) {
        // A running instance serves a handful of connections at once, so a
        // flood of others may crowd this one out: ask again until it answers.
        QElapsedTimer patience;
        patience.start();
        while (patience.elapsed() < kAskPatienceMs) {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(kConnectTimeoutMs)) {
                if (socket.error() == QLocalSocket::ConnectionRefusedError
                    || socket.error() == QLocalSocket::ServerNotFoundError)
                    break; // gone meanwhile
                continue;
            }
            socket.write(kQuitRequest);
            socket.waitForBytesWritten(kWriteTimeoutMs);
            if (socket.waitForReadyRead(kReplyTimeoutMs)
                && socket.readLine(kAcknowledgement.size() + 1) == kAcknowledgement)
                break;
            QThread::msleep(kRetryPauseMs);
        }
    }
    runningPeers_.clear();
}

bool SingleInstance::listen()
{
    if (server_)
        return server_->isListening();
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath());
    if (!server->listen(socketPath())) {
        problem_ = server->errorString();
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::release()
{
    if (!listening())
        return;
    InstanceLock lock(folder_);
    const bool locked = lock.acquire(kReleasePatienceMs) == InstanceLock::Result::Locked;
    server_->close(); // removes the socket file
    const QList<QLocalSocket*> open = connections_;
    for (QLocalSocket* socket : open)
        drop(socket);
    if (locked)
        lock.removeFolderIfUnused();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Never buffer more than a request's worth; the rest stays unread.
        socket->setReadBufferSize(kMaxRequestBytes);
        connections_ << socket;
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A request sent at once is already there: serve it even when full.
        if (socket->bytesAvailable() == 0)
            socket->waitForReadyRead(0);
        readRequest(socket);
        if (!connections_.contains(socket))
            continue;
        if (connections_.size() > kMaxConnections) {
            drop(socket);
            continue;
        }
        QTimer::singleShot(kRequestDeadlineMs, socket, [this, socket] { drop(socket); });
    }
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    if (!connections_.contains(socket))
        return;
    if (socket->canReadLine()) {
        const bool isQuit = socket->readLine(kMaxRequestBytes + 1) == kQuitRequest;
        if (isQuit) {
            socket->write(kAcknowledgement);
            socket->flush(); // read by the asker even once this end is closed
        }
        drop(socket);
        if (isQuit)
            emit quitRequested();
    } else if (socket->bytesAvailable() >= kMaxRequestBytes) {
        drop(socket); // not one of ours
    }
}

void SingleInstance::drop(QLocalSocket* socket)
{
    if (!connections_.removeOne(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace fretlark
