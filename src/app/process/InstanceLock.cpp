// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fretlark {

namespace {
constexpr int kPollMs = 10;

bool sameFile(int fd, const QByteArray& path)
{
    struct stat open { };
    struct stat named { };
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
} // namespace

InstanceLock::InstanceLock(QString folder)
    : folder_(std::move(folder))
    , path_(QFile::encodeName(folder_ + QLatin1Char('/') + fileName()))
{
}

InstanceLock::~InstanceLock() { release(); }

QString InstanceLock::fileName() { return QStringLiteral("instance.lock"); }

InstanceLock::Result InstanceLock::acquire(int patienceMs)
{
    release();
    for (int waited = 0;;) {
        const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return errno == ENOENT ? Result::FolderGone : Result::Failed;
        int locked = -1;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK
            && waited < patienceMs) {
            ::usleep(kPollMs * 1000);
            waited += kPollMs;
        }
        if (locked != 0) {
            ::close(fd);
            return waited >= patienceMs ? Result::TimedOut : Result::Failed;
        }
        // The last instance to leave unlinks the file; a lock on the unlinked
        // file would shut nobody out, so take the one the name points to now.
        if (sameFile(fd, path_)) {
            fd_ = fd;
            return Result::Locked;
        }
        ::close(fd);
        if (!QFileInfo::exists(folder_))
            return Result::FolderGone;
    }
}

void InstanceLock::release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void InstanceLock::removeFolderIfUnused()
{
    if (fd_ < 0)
        return;
    const QStringList entries = QDir(folder_).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    if (entries != QStringList { fileName() })
        return;
    // Unlinked while held: whoever waits on it sees the name gone and starts over.
    ::unlink(path_.constData());
    ::rmdir(QFile::encodeName(folder_).constData());
}

} // namespace fretlark
