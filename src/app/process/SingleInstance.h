// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace fretlark {

// Lets a newly started program ask the ones already running to step aside.
// Each running instance listens on a local socket of its own inside a folder
// that only this user can enter, so other users can neither find nor close it.
// Starting instances take turns under a per-user lock: each finds those that
// listen and starts listening itself before the next one looks, so however
// many start at once, every one is seen by those that start after it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Connections served at once; any more are refused until one ends.
    static constexpr int kMaxConnections = 4;
    // A connection that has not made its request by then is dropped.
    static constexpr int kRequestDeadlineMs = 1000;
    // The most read from one connection; a request is far shorter.
    static constexpr int kMaxRequestBytes = 16;

    // folder: where the sockets live; empty picks the user's runtime folder.
    explicit SingleInstance(QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Under the lock: finds the instances running now (removing sockets left
    // by crashed ones) and starts listening for later ones. True when others
    // run. When the folder is unusable, problem() says why, nothing is found
    // and this instance cannot be found either.
    bool claim();
    // Asks the instances found by claim() to come forward and quit. Waits for
    // each to take the request ("ok"), not for it to end.
    void askOthersToQuit();
    // Stops listening and removes the socket; the last instance to leave
    // removes the folder too.
    void release();

    bool listening() const;
    QString socketPath() const;
    // Empty when the folder is usable; else why it is not.
    QString problem() const { return problem_; }

    static QString defaultFolder();

signals:
    // A later instance asked this one to come forward and quit.
    void quitRequested();

private:
    bool ensurePrivateFolder();
    void findRunningPeers();
    bool listen();
    void onNewConnection();
    void readRequest(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QString folder_;
    QString problem_;
    QLocalServer* server_ = nullptr;
    QStringList runningPeers_;
    QList<QLocalSocket*> connections_;
};

} // namespace fretlark
