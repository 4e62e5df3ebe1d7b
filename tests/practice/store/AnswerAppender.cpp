// SPDX-License-Identifier: GPL-3.0-or-later
// Writes answers to a store as fast as it can and says "kept N" after each,
// until it is killed, or until N answers when a count is given:
//   answer_appender FILE FIRST [COUNT] [FILE_SIZE_LIMIT]
// With a limit on the size of the files it may write (as a full disk would
// stop it), it prints the store's notice and ends normally.
#include "AppendedAnswer.h"
#include "practice/store/AnswerStore.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const int first = std::atoi(argv[2]);
    const int count = argc > 3 ? std::atoi(argv[3]) : 0;
    if (argc > 4) {
        // A write past the limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = rlim_t(std::atoll(argv[4]));
        const rlimit size { limit, limit };
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 3;
    }
    fretlark::AnswerStore store(QString::fromLocal8Bit(argv[1]));
    for (int n = first; count == 0 || n < first + count; ++n) {
        if (store.record(fretlark::test::appendedAnswer(n)))
            std::printf("kept %d\n", n);
        else
            std::printf("lost %d\n", n);
        std::fflush(stdout);
    }
    while (const auto notice = store.takeNotice())
        std::printf("notice: %s\n", notice->toUtf8().constData());
    return 0;
}
