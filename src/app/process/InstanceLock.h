// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace fretlark {

// A per-user lock on a file in the instances' private folder, so that starting
// instances look for each other one at a time. The kernel lets it go when the
// holder ends, crashed or not.
class InstanceLock {
public:
    enum class Result { Locked, FolderGone, Failed, TimedOut };

    explicit InstanceLock(QString folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Waits at most patienceMs for the lock. FolderGone: the last instance
    // removed the folder meanwhile; make it again and retry.
    Result acquire(int patienceMs);
    void release();
    bool held() const { return fd_ >= 0; }

    // With the lock held: when no other instance has left anything in the
    // folder, removes the lock file and the folder, so nothing stays behind.
    void removeFolderIfUnused();

    static QString fileName();

private:
    QString folder_;
    QByteArray path_;
    int fd_ = -1;
};

} // namespace fretlark
