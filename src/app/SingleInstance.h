#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace fretlark {

// Lets a newly started program ask the one already running to step aside.
// Each running instance listens on a local socket of its own inside a folder
// that only this user can enter, so other users can neither find nor close it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the sockets live; empty picks the user's runtime folder.
    explicit SingleInstance(QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance answered. Sockets left by crashed instances
    // are removed on the way.
    bool otherInstanceRunning();
    // Asks every running instance to come forward and quit; does not wait for
    // them to end.
    void askOthersToQuit();
    // Starts listening for the requests of later instances.
    bool listen();

    QString folder() const { return folder_; }
    QString socketPath() const;
    // Empty when the folder is usable; else why it is not.
    QString problem() const { return problem_; }

    static QString defaultFolder();

signals:
    // A later instance asked this one to come forward and quit.
    void quitRequested();

private:
    bool ensurePrivateFolder();
    void onNewConnection();

    QString folder_;
    QString problem_;
    QLocalServer* server_ = nullptr;
    QStringList runningPeers_;
};

} // namespace fretlark
