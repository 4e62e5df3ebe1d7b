// SPDX-License-Identifier: GPL-3.0-or-later
// A real process writing answers: killed with SIGKILL in the middle of its
// writing, every answer it had reported kept is there afterwards; stopped by
// writes that fail, it says so once and ends normally, its earlier answers
// kept.
#include "AppendedAnswer.h"
#include "StoreRig.h"

#include <QProcess>

#include <climits>
#include <csignal>

namespace fretlark::test {
namespace {

constexpr int kPatienceMs = 30'000;

class StoreProcess : public StoreRig {
protected:
    // The answers the appender reported kept, by number, from its output.
    static std::vector<int> keptIn(const QByteArray& output)
    {
        std::vector<int> kept;
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith("kept "))
                kept.push_back(line.mid(5).toInt());
        return kept;
    }

    std::vector<AnswerRecord> everyAnswer()
    {
        AnswerStore store(file());
        EXPECT_TRUE(store.keeping());
        return store.history(
            kStandardTuningName, Exercise::NameTheNote, FindMode::OnString, INT_MAX);
    }
};

TEST_F(StoreProcess, KilledWhileWritingLosesNoAnswerItReportedKept)
{
    int next = 0;
    // Killed at three points, each run going on from the answers of the last.
    for (int killAfter : { 40, 400, 150 }) {
        SCOPED_TRACE(killAfter);
        QProcess appender;
        appender.start(QStringLiteral(ANSWER_APPENDER_PATH), { file(), QString::number(next) });
        ASSERT_TRUE(appender.waitForStarted(kPatienceMs));
        QByteArray output;
        while (int(keptIn(output).size()) < killAfter) {
            ASSERT_TRUE(appender.waitForReadyRead(kPatienceMs))
                << output.toStdString() << appender.readAllStandardError().toStdString();
            output += appender.readAllStandardOutput();
        }
        ::kill(pid_t(appender.processId()), SIGKILL);
        ASSERT_TRUE(appender.waitForFinished(kPatienceMs));
        EXPECT_EQ(appender.exitStatus(), QProcess::CrashExit);
        output += appender.readAllStandardOutput();

        const std::vector<int> kept = keptIn(output);
        const int lastKept = kept.back();
        EXPECT_EQ(kept.front(), next);
        EXPECT_EQ(lastKept, next + int(kept.size()) - 1) << "no answer was lost on the way";

        const std::vector<AnswerRecord> found = everyAnswer();
        // Every one reported, and at most the one being written past them.
        ASSERT_GE(int(found.size()), lastKept + 1);
        ASSERT_LE(int(found.size()), lastKept + 2);
        for (int n = 0; n < int(found.size()); ++n)
            ASSERT_EQ(found[std::size_t(n)], appendedAnswer(n)) << "answer " << n;
        next = int(found.size());
    }
    RawFile raw(file());
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
}

// A limit on the size of files the process may write stops the log's growth
// as a full disk would (SQLite hears EFBIG rather than ENOSPC there, so the
// notice names a disk error rather than a full disk).
TEST_F(StoreProcess, FailingWritesGiveOneNoticeAndKeepTheAnswersBeforeThem)
{
    {
        // The file and its layout made before the disk fills.
        AnswerStore store(file());
        ASSERT_TRUE(store.keeping());
    }
    QProcess appender;
    // Room for some answers in the log, not for 200.
    appender.start(QStringLiteral(ANSWER_APPENDER_PATH),
        { file(), QStringLiteral("0"), QStringLiteral("200"), QString::number(256 * 1024) });
    ASSERT_TRUE(appender.waitForFinished(kPatienceMs));
    const QByteArray output = appender.readAllStandardOutput();
    EXPECT_EQ(appender.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(appender.exitCode(), 0);

    const std::vector<int> kept = keptIn(output);
    ASSERT_FALSE(kept.empty()) << output.toStdString();
    ASSERT_LT(kept.size(), 200u) << "the limit stopped nothing";
    EXPECT_EQ(output.count("notice: "), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("disk I/O error")) << output.toStdString();
    EXPECT_TRUE(output.contains("not kept")) << output.toStdString();

    const std::vector<AnswerRecord> found = everyAnswer();
    ASSERT_EQ(found.size(), kept.size());
    for (int n : kept)
        EXPECT_EQ(found[std::size_t(n)], appendedAnswer(n));
}

} // namespace
} // namespace fretlark::test
