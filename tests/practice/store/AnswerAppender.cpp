// SPDX-License-Identifier: GPL-3.0-or-later
// Writes answers to a store as fast as it can and says "kept N" after each,
// until it is killed, or until N answers when a count is given:
//   answer_appender FILE FIRST [COUNT] [--file-size-limit BYTES | --full-disk BYTES]
// --file-size-limit caps the size of any file it writes (setrlimit), so that
// writes fail as on a full disk, with EFBIG. --full-disk mounts a file system
// of that size of its own over the file's folder (in a mount namespace of its
// own, so it needs the right to mount; without it it ends with 77), which
// fills for real; then it frees some room, opens the file again and says how
// many answers it finds intact. Either way it prints the store's notices and
// ends normally.
#include "AppendedAnswer.h"
#include "practice/store/AnswerStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

void printNotices(fretlark::AnswerStore& store)
{
    while (const auto notice = store.takeNotice())
        std::printf("notice: %s\n", notice->toUtf8().constData());
}

bool mountSmallDisk(const QString& folder, long long bytes)
{
    QDir().mkpath(folder);
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Nothing mounted here reaches the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.c_str())
        == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int first = std::atoi(argv[2]);
    const int count = argc > 3 ? std::atoi(argv[3]) : 0;
    const bool fullDisk = argc > 5 && std::strcmp(argv[4], "--full-disk") == 0;
    const QString ballast = QFileInfo(file).path() + QStringLiteral("/ballast");
    if (argc > 5 && std::strcmp(argv[4], "--file-size-limit") == 0) {
        // A write past the limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = rlim_t(std::atoll(argv[5]));
        const rlimit size { limit, limit };
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 3;
    } else if (fullDisk) {
        if (!mountSmallDisk(QFileInfo(file).path(), std::atoll(argv[5])))
            return 77;
        // Room to give back once the disk is full.
        QFile room(ballast);
        if (!room.open(QIODevice::WriteOnly) || room.write(QByteArray(64 * 1024, 'b')) != 64 * 1024)
            return 4;
    }
    {
        fretlark::AnswerStore store(file);
        for (int n = first; count == 0 || n < first + count; ++n) {
            if (store.record(fretlark::test::appendedAnswer(n)))
                std::printf("kept %d\n", n);
            else
                std::printf("lost %d\n", n);
            std::fflush(stdout);
        }
        printNotices(store);
    }
    if (fullDisk) {
        QFile::remove(ballast);
        fretlark::AnswerStore again(file);
        const auto found = again.history(fretlark::kStandardTuningName,
            fretlark::Exercise::NameTheNote, fretlark::FindMode::OnString, INT_MAX);
        int intact = 0;
        while (intact < int(found.size())
            && found[std::size_t(intact)] == fretlark::test::appendedAnswer(first + intact))
            ++intact;
        std::printf("found %zu intact %d\n", found.size(), intact);
        printNotices(again);
    }
    return 0;
}
