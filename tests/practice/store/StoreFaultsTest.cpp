// SPDX-License-Identifier: GPL-3.0-or-later
// Files the store cannot simply use: one of the previous layout is brought up
// to date; one of a newer version, one held by another program, one that may
// not be read or written, and a damaged one each give one notice, and
// practice goes on. A damaged file is moved aside whole, never written over.
#include "StoreRig.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace fretlark::test {
namespace {

using StoreFaults = StoreRig;

// The first layout, as a release of the program made it: no tuning, no index.
void makeVersion1File(const QString& path)
{
    // The folder is made first, so the file can be created inside it.
    QDir().mkpath(QFileInfo(path).path());
    RawFile raw(path);
    // The table has no tuning column, and the layout is marked as version 1 through user_version.
    raw.exec(QStringLiteral(
        "CREATE TABLE answers (id INTEGER PRIMARY KEY, answered_at_ms INTEGER NOT NULL,"
        " exercise TEXT NOT NULL, find_mode TEXT NOT NULL, question_key TEXT NOT NULL,"
        " string INTEGER NOT NULL, fret INTEGER NOT NULL, midi_note INTEGER NOT NULL,"
        " asked TEXT NOT NULL, given TEXT NOT NULL, given_string INTEGER, given_fret INTEGER,"
        " right INTEGER NOT NULL, answer_ms INTEGER NOT NULL)"));
    // One name answer without a given place and one every-place find answer with a given place, so
    // both kinds must survive the upgrade.
    raw.exec(QStringLiteral("INSERT INTO answers VALUES (1, 1000, 'name', 'string', 'name s3f5',"
                            " 3, 5, 60, 'C', 'B', NULL, NULL, 0, 2500)"));
    raw.exec(QStringLiteral("INSERT INTO answers VALUES (2, 2000, 'find', 'every', 'find-all pc6',"
                            " 6, 2, 42, 'F#', 'F#', 4, 4, 1, 3100)"));
    raw.exec(QStringLiteral("PRAGMA user_version = 1"));
}

TEST_F(StoreFaults, FileOfThePreviousLayoutIsBroughtUpToDateWithItsAnswers)
{
    makeVersion1File(file());
    auto store = open();
    ASSERT_TRUE(store->keeping());
    // Bringing the file up to date is silent: no notice.
    EXPECT_FALSE(store->takeNotice().has_value());

    // The old answers were all given under the standard tuning.
    const auto names
        = store->history(kStandardTuningName, Exercise::NameTheNote, FindMode::OnString);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].questionKey, "name s3f5");
    EXPECT_EQ(names[0].given, "B");
    EXPECT_FALSE(names[0].right);
    EXPECT_EQ(names[0].answerMs, 2500);
    const auto finds
        = store->history(kStandardTuningName, Exercise::FindTheNote, FindMode::EveryPlace);
    ASSERT_EQ(finds.size(), 1u);
    // The old given_string and given_fret columns become the given place.
    EXPECT_EQ(finds[0].givenPlace, (Place { 4, 4 }));
    EXPECT_EQ(store->report(kStandardTuningName).answers, 2);

    // New answers name their tuning.
    AnswerRecord drop = nameAnswer({ 6, 0 }, "D", "D", true, 800, 3000);
    drop.tuning = "D2 A2 D3 G3 B3 E4";
    ASSERT_TRUE(store->record(drop));
    EXPECT_EQ(store->report("D2 A2 D3 G3 B3 E4").answers, 1);
    // The store is closed before the file is inspected directly.
    store.reset();

    RawFile raw(file());
    // After the upgrade the file is at version 2, has four indexes named answers_by_..., and uses
    // WAL journaling.
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"
                                       " AND name LIKE 'answers_by_%'"))
                  .toInt(),
        4);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
}

TEST_F(StoreFaults, FileOfANewerVersionIsLeftAsItIs)
{
    {
        auto store = open();
        ASSERT_TRUE(store->record(nameAnswer({ 3, 5 }, "C", "C", true, 1000, 1)));
    }
    {
        RawFile raw(file());
        // The file is marked as version 7 and given a column the store does not know.
        raw.exec(QStringLiteral("PRAGMA user_version = 7"));
        raw.exec(QStringLiteral("ALTER TABLE answers ADD COLUMN mood TEXT"));
    }
    // The bytes and the list of files are taken as they were, so any write or new file shows up
    // later.
    const QByteArray before = bytesOf(file());
    const QStringList filesBefore = filesInFolder();

    auto store = open();
    EXPECT_FALSE(store->keeping());
    const std::optional<QString> notice = store->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("newer version"))) << notice->toStdString();
    EXPECT_TRUE(notice->contains(file()));
    // The notice is handed out only once, and refused writes add no new one.
    EXPECT_FALSE(store->takeNotice().has_value()) << "told once";
    EXPECT_FALSE(store->record(nameAnswer({ 3, 5 }, "C", "C", true, 1000, 2)));
    EXPECT_EQ(store->report(kStandardTuningName).answers, 0);
    EXPECT_FALSE(store->takeNotice().has_value());
    store.reset();
    // Even closing the store leaves the file and the folder exactly as they were.
    EXPECT_EQ(bytesOf(file()), before);
    EXPECT_EQ(filesInFolder(), filesBefore);
}

struct Damage {
    const char* name;
    // Damage names the test case, and garbage is written at offset for length bytes.
    qint64 offset; // where garbage is written over the file
    qint64 length;
};

class DamagedFile : public StoreFaults, public ::testing::WithParamInterface<Damage> { };

// The header (no longer an SQLite file at all), and pages inside (an intact
// header over damaged tables, found only when they are read).
INSTANTIATE_TEST_SUITE_P(StoreFaults, DamagedFile,
    ::testing::Values(Damage { "Header", 0, 100 }, Damage { "Pages", 4096, 64 * 1024 }),
    [](const auto& info) { return std::string(info.param.name); });

// 3000 answers make the file longer than the damage reaches, which the assertion below checks.
TEST_P(DamagedFile, IsMovedAsideWholeAndANewFileKeepsTheAnswersFromThen)
{
    {
        auto store = open();
        for (int i = 0; i < 3000; ++i)
            ASSERT_TRUE(store->record(nameAnswer({ 1 + i % 6, i % 13 }, "C", "C", true, 1000, i)));
    }
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), GetParam().offset + GetParam().length);
        f.seek(GetParam().offset);
        f.write(QByteArray(GetParam().length, char(0xA5)));
    }
    // The damaged bytes are kept to compare with the file moved aside.
    const QByteArray damaged = bytesOf(file());

    auto store = open();
    // However far the opening got, the first reading finds the damage.
    const ProgressReport report = store->report(kStandardTuningName);
    EXPECT_EQ(report.answers, 0);
    const std::optional<QString> notice = store->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("damaged"))) << notice->toStdString();

    // The moved file takes the store's file name plus .corrupt- and a date with a six-digit time.
    const QRegularExpression asideName(
        QStringLiteral(R"(^answers\.sqlite\.corrupt-\d{4}-\d\d-\d\dT\d{6}$)"));
    const QStringList aside = filesInFolder().filter(asideName);
    ASSERT_EQ(aside.size(), 1) << filesInFolder().join(' ').toStdString();
    EXPECT_TRUE(notice->contains(aside[0])) << notice->toStdString();
    // The moved file is byte for byte the damaged one, so it was moved and not rewritten.
    EXPECT_EQ(bytesOf(folderPath() + '/' + aside[0]), damaged);

    // Practice goes on, and keeps its answers in the new file.
    EXPECT_TRUE(store->keeping());
    ASSERT_TRUE(store->record(nameAnswer({ 2, 2 }, "C#", "C#", true, 900, 5000)));
    EXPECT_EQ(store->report(kStandardTuningName).answers, 1);
    EXPECT_FALSE(store->takeNotice().has_value());
    store.reset();
    RawFile raw(file());
    // The new file the store made passes SQLite's own integrity check.
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
}

TEST_F(StoreFaults, SecondDamagedFileGetsASecondDatedName)
{
    QDir().mkpath(folderPath());
    for (int round = 0; round < 2; ++round) {
        // 8192 'x' bytes are not an SQLite file at all, so each round's opening finds damage.
        write("data/answers.sqlite", std::string(8192, 'x'));
        AnswerStore store(file());
        EXPECT_TRUE(store.keeping());
        // Keeping is true even so, because the damaged file is moved aside and a new one is made.
        EXPECT_TRUE(store.takeNotice().has_value());
    }
    // Two files are moved aside in two rounds, so the names must differ even within one second.
    const QStringList aside = filesInFolder().filter(QStringLiteral(".corrupt-"));
    ASSERT_EQ(aside.size(), 2) << filesInFolder().join(' ').toStdString();
    // Both taken within the same second, or in two: either way two files.
    for (const QString& name : aside)
        EXPECT_EQ(bytesOf(folderPath() + '/' + name), QByteArray(8192, 'x'));
}

struct Refusal {
    const char* name;
    bool fileExists;
    mode_t fileMode;
    mode_t folderMode;
};

// Each case sets modes on the file and on its folder before the store opens.
class RefusedFile : public StoreFaults, public ::testing::WithParamInterface<Refusal> {
protected:
    void TearDown() override
    {
        // Back to writable, so that the scratch folder is removed.
        ::chmod(QFile::encodeName(folderPath()).constData(), 0755);
        StoreFaults::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(StoreFaults, RefusedFile,
    ::testing::Values(Refusal { "ReadOnlyFolder", false, 0, 0555 },
        Refusal { "ReadOnlyFolderWithItsFile", true, 0644, 0555 },
        Refusal { "ReadOnlyFile", true, 0444, 0777 },
        Refusal { "UnreadableFile", true, 0000, 0777 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(RefusedFile, GivesOneNoticeAndKeepsNothingWithoutTouchingTheFile)
{
    // An existing file first gets one answer, so it can be checked afterwards that the refusal
    // lost nothing.
    if (GetParam().fileExists) {
        auto store = open();
        ASSERT_TRUE(store->record(nameAnswer({ 3, 5 }, "C", "C", true, 1000, 1)));
    } else {
        QDir().mkpath(folderPath());
    }
    const QByteArray path = QFile::encodeName(file());
    if (GetParam().fileExists) {
        ASSERT_EQ(::chmod(path.constData(), GetParam().fileMode), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folderPath()).constData(), GetParam().folderMode), 0);
    const QStringList filesBefore = filesInFolder();
    {
        ActingUnprivileged unprivileged;
        auto store = open();
        EXPECT_FALSE(store->keeping());
        const std::optional<QString> notice = store->takeNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_TRUE(notice->contains(file())) << notice->toStdString();
        EXPECT_TRUE(notice->contains(QStringLiteral("not kept"))) << notice->toStdString();
        EXPECT_FALSE(store->record(nameAnswer({ 3, 5 }, "C", "C", true, 1000, 2)));
        EXPECT_TRUE(
            store->history(kStandardTuningName, Exercise::NameTheNote, FindMode::OnString).empty());
        EXPECT_FALSE(store->takeNotice().has_value()) << "told once";
    }
    // An unchanged list of files means the refused opening made no log, lock or new file.
    EXPECT_EQ(filesInFolder(), filesBefore);
    // With the file readable and writable again, the answer from before the refusal is still
    // there.
    if (GetParam().fileExists) {
        ::chmod(path.constData(), 0644);
        auto store = open();
        EXPECT_EQ(store->report(kStandardTuningName).answers, 1);
    }
}

TEST_F(StoreFaults, FileHeldByAnotherProgramGivesANoticeAtOpening)
{
    {
        auto store = open();
        ASSERT_TRUE(store->record(nameAnswer({ 3, 5 }, "C", "C", true, 1000, 1)));
    }
    RawFile other(file());
    // An exclusive transaction with a pending delete holds the file, so the store's opening cannot
    // go ahead.
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    other.exec(QStringLiteral("DELETE FROM answers"));

    auto store = open();
    EXPECT_FALSE(store->keeping());
    const std::optional<QString> notice = store->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("in use by another program")))
        << notice->toStdString();
    EXPECT_FALSE(store->record(nameAnswer({ 3, 5 }, "C", "C", true, 1000, 2)));

    // The rollback undoes the delete and lets go of the file. Assigning a new store closes the old
    // one, and the single answer is there again.
    other.exec(QStringLiteral("ROLLBACK"));
    store = open();
    EXPECT_TRUE(store->keeping());
    EXPECT_EQ(store->report(kStandardTuningName).answers, 1);
}

TEST_F(StoreFaults, NoFileNameKeepsNothingWithANotice)
{
    // An empty file name gives a store that keeps nothing and says so once.
    AnswerStore store { QString() };
    EXPECT_FALSE(store.keeping());
    const std::optional<QString> notice = store.takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("not kept"))) << notice->toStdString();
    EXPECT_FALSE(store.record(nameAnswer({ 3, 5 }, "C", "C", true, 1000, 2)));
}

} // namespace
} // namespace fretlark::test
