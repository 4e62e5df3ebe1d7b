// SPDX-License-Identifier: GPL-3.0-or-later
// The Progress window on a real answers file: a seeded SQLite database behind
// the store, the map's colours from its report, the export read back by
// Python's csv module, and forgetting.
#include "BuiltDaysChart.h"
#include "app/progress/ProgressColours.h"
#include "app/progress/ProgressMap.h"
#include "app/progress/ProgressWindow.h"
#include "app/progress/StoreProgress.h"
#include "app/qt/SystemColours.h"
#include "practice/ProgressReport.h"
#include "practice/store/AnswerStore.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace fretlark {
namespace {

// Milliseconds in a day, so answers can be placed on "yesterday" relative to kNow.
constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;
// A fixed clock for the window's now seam, so "last seen" texts and the grouping into days do not
// depend on when the tests run.
const std::int64_t kNow = QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();

// Builds a name-the-note answer. Whether it is right comes from asked == given, and the question
// key takes the "name s<string>f<fret>" form. Records left at their default tuning are the ones
// reported under kStandardTuningName: 9 of the 10 seeded here, as the forgetting test counts.
AnswerRecord named(Place place, const std::string& asked, const std::string& given,
    std::int64_t answerMs, std::int64_t at)
{
    AnswerRecord a;
    a.answeredAtMs = at;
    a.exercise = Exercise::NameTheNote;
    a.questionKey = "name s" + std::to_string(place.string) + "f" + std::to_string(place.fret);
    a.place = place;
    a.midiNote = place.midiNote();
    a.asked = asked;
    a.given = given;
    a.right = asked == given;
    a.answerMs = answerMs;
    return a;
}

// Two days of answers to three keys, one by ear, and one under another
// tuning. The keys' medians are 1.0, 1.2, 1.8 and 2.75 s: the learner's is 1.5 s.
std::vector<AnswerRecord> seededAnswers()
{
    const std::int64_t yesterday = kNow - kDay;
    // Key 3/5 takes 1700, 1800, 1800 and 1900 ms; the middle two are both 1800, so its median is
    // 1.8 s. Key 1/0 takes 900 and 1100, so its median is 1.0 s; key 6/3 takes 2700 and 2800, so
    // its median is 2.75 s.
    std::vector<AnswerRecord> answers = {
        named({ 3, 5 }, "C", "C", 1800, yesterday), // 3 of 4 right, as usual
        named({ 3, 5 }, "C", "C", 1700, yesterday + 1000),
        named({ 3, 5 }, "C", "D", 1900, kNow - 3000),
        named({ 3, 5 }, "C", "C", 1800, kNow - 2000),
        named({ 1, 0 }, "E", "F", 900, yesterday + 2000), // always wrong, fast
        named({ 1, 0 }, "E", "F", 1100, kNow - 1000),
        named({ 6, 3 }, "G", "G", 2700, yesterday + 3000), // always right, slow
        named({ 6, 3 }, "G", "G", 2800, kNow - 500),
    };
    // A by-ear answer: C was asked, the learner clicked 2nd string 2nd fret, and C# was given, so
    // it is wrong. Its key "ear m60" is not a place key, and its 1.2 s is one of the four medians.
    AnswerRecord clicked = named({ 2, 1 }, "C", "C#", 1200, kNow - 100);
    clicked.exercise = Exercise::ByEar;
    clicked.questionKey = "ear m60";
    clicked.givenPlace = Place { 2, 2 };
    answers.push_back(clicked);
    // Kept under drop D with its own MIDI note. It falls outside the standard-tuning report, so
    // 6/0 stays grey on the map, but the export still carries it.
    AnswerRecord dropped = named({ 6, 0 }, "D", "D", 1200, kNow - 50);
    dropped.tuning = "D2 A2 D3 G3 B3 E4";
    dropped.midiNote = 38;
    answers.push_back(dropped);
    return answers;
}

// The box runs its own modal loop and blocks the call that opened it, so the answer has to come
// from a timer that fires inside that loop. It polls every 10 ms until a QMessageBox is the active
// modal widget.
void whenBoxShows(std::function<void(QMessageBox&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // The result is null until the box is up, so the poll just waits for the next tick.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        // deleteLater, because the timer is still running its own timeout slot at this point.
        poll->deleteLater();
        answer(*box);
    });
    poll->start();
}

// The file as Python's csv module reads it (RFC 4180 dialect, UTF-8), as rows
// of fields; nothing when it cannot read it.
std::optional<QJsonArray> readWithPython(const QString& path, std::string& problem)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        problem = "python3 is not installed";
        return std::nullopt;
    }
    QProcess reader;
    // The script first checks that every newline belongs to a CRLF, then parses with a strict
    // csv.reader so that bad quoting fails. It prints the rows as JSON on stdout.
    reader.start(python,
        { QStringLiteral("-c"),
            QStringLiteral(
                "import csv, json, sys\n"
                "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                "    raw = f.read()\n"
                "    assert raw.count('\\r\\n') == raw.count('\\n'), 'a record not ended by CRLF'\n"
                "    f.seek(0)\n"
                "    rows = list(csv.reader(f, strict=True))\n"
                "json.dump(rows, sys.stdout)\n"),
            path });
    // A timeout after 30 s, a failed assertion or a parse error each leave the reason in stderr
    // and give no rows.
    if (!reader.waitForFinished(30'000) || reader.exitCode() != 0) {
        problem = reader.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

// Each test gets a fresh temporary folder with an SQLite answers file seeded with all ten answers,
// and a window built on that store.
class ProgressStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::vector<AnswerRecord> answers = seededAnswers();
    std::unique_ptr<AnswerStore> store;
    std::unique_ptr<ProgressWindow> window;
    QString exportPath;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<AnswerStore>(folder.filePath(QStringLiteral("answers.sqlite")));
        // keeping() being false means the file did not open, so the test stops before recording
        // anything.
        ASSERT_TRUE(store->keeping());
        for (const AnswerRecord& answer : answers)
            ASSERT_TRUE(store->record(answer));
        // The file name contains a comma and double quotes, characters that are special in CSV;
        // this checks that the export writes to the chosen path as given.
        exportPath = folder.filePath(QStringLiteral("export, \"mine\".csv"));

        ProgressWindowSeams seams;
        seams.now = [] { return kNow; };
        // The file dialog is replaced by a lambda that returns exportPath when it is called, so a
        // test can change the path before exporting.
        seams.chooseExportFile = [this](QWidget*, const QString&) { return exportPath; };
        // The store is reached through a lambda, so the window sees whatever pointer the fixture
        // holds at that moment. The tuning lambda fixes the standard tuning, which keeps the
        // drop-D answer out of the report.
        window
            = std::make_unique<ProgressWindow>(storeProgress([this] { return store.get(); },
                                                   [] { return std::string(kStandardTuningName); }),
                true, test::builtDaysChart(), seams);
        // The unique_ptr owns the window, so it must not delete itself on close.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    QColor colour(Place place) { return window->map()->keyColour(place); }
};

// Under accuracy, 3 of 4 right (75 %) is amber, 0 of 2 is red and 2 of 2 is green.
TEST_F(ProgressStoreTest, MapFollowsTheDatabase)
{
    EXPECT_EQ(colour({ 3, 5 }), toQColor(kMiddleColour));
    EXPECT_EQ(colour({ 1, 0 }), toQColor(kWeakColour));
    EXPECT_EQ(colour({ 6, 3 }), toQColor(kStrongColour));
    EXPECT_EQ(colour({ 6, 0 }), toQColor(kNotAskedColour)); // asked under another tuning only
    EXPECT_EQ(window->map()->key({ 3, 5 })->toolTip(),
        QStringLiteral(
            "3rd string, 5th fret (C): 4 answers, 75 % right, median 1.8 s, last seen just now"));

    // By speed against the learner's 1.5 s median: 1.0 s is a ratio of 0.67, at or under 0.75, so
    // it is green; 2.75 s is a ratio of about 1.83, past 1.5, so it is red.
    window->bySpeed()->click();
    EXPECT_EQ(colour({ 1, 0 }), toQColor(kStrongColour));
    EXPECT_EQ(colour({ 6, 3 }), toQColor(kWeakColour));

    // The Right line has one point per day with answers, here yesterday and today.
    QLineSeries* right = test::daysLine(window->daysChart(), QStringLiteral("Right"));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->count(), 2);
    // Key 1/0 was answered F for E twice, which gives the "2×" entry.
    QStringList confusions;
    for (int i = 0; i < window->confusionList()->count(); ++i)
        confusions << window->confusionList()->item(i)->text();
    EXPECT_TRUE(confusions.contains(QStringLiteral("E answered as F (2×)")))
        << confusions.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ProgressStoreTest, ExportRoundTripsThroughACsvReader)
{
    // No box is expected: the seam hands back exportPath and the window writes the file there.
    window->exportAnswers();
    std::string problem;
    const auto rows = readWithPython(exportPath, problem);
    ASSERT_TRUE(rows) << problem;
    ASSERT_EQ(rows->size(), qsizetype(answers.size() + 1)); // every tuning, and the header
    const QJsonArray header = rows->at(0).toArray();
    // Finds a column by its header name, so the test does not depend on column order. A missing
    // name records a failure and falls back to column 0.
    const auto column = [&](const char* name) {
        for (qsizetype i = 0; i < header.size(); ++i)
            if (header[i].toString() == QLatin1String(name))
                return i;
        ADD_FAILURE() << "no column " << name;
        return qsizetype(0);
    };
    // Oldest first, as they were answered.
    std::vector<AnswerRecord> oldestFirst = answers;
    // The seeded list mixes yesterday's and today's answers, so the rows are compared with a copy
    // sorted by time. The sort is stable, so answers with equal times keep their seeded order.
    std::stable_sort(
        oldestFirst.begin(), oldestFirst.end(), [](const AnswerRecord& a, const AnswerRecord& b) {
            return a.answeredAtMs < b.answeredAtMs;
        });
    for (std::size_t i = 0; i < oldestFirst.size(); ++i) {
        const AnswerRecord& a = oldestFirst[i];
        const QJsonArray row = rows->at(qsizetype(i + 1)).toArray();
        ASSERT_EQ(row.size(), header.size()) << i;
        // csv hands back every field as text, so numbers are parsed again before comparing.
        EXPECT_EQ(row[column("answered_at_ms")].toString().toLongLong(), a.answeredAtMs) << i;
        EXPECT_EQ(row[column("tuning")].toString().toStdString(), a.tuning) << i;
        EXPECT_EQ(row[column("question_key")].toString().toStdString(), a.questionKey) << i;
        EXPECT_EQ(row[column("string")].toString().toInt(), a.place.string) << i;
        EXPECT_EQ(row[column("fret")].toString().toInt(), a.place.fret) << i;
        EXPECT_EQ(row[column("asked")].toString().toStdString(), a.asked) << i;
        EXPECT_EQ(row[column("given")].toString().toStdString(), a.given) << i;
        // given_fret is empty for answers with no clicked place; the by-ear answer gives 2.
        EXPECT_EQ(row[column("given_fret")].toString(),
            a.givenPlace ? QString::number(a.givenPlace->fret) : QString())
            << i;
        EXPECT_EQ(row[column("answer_ms")].toString().toLongLong(), a.answerMs) << i;
    }
}

TEST_F(ProgressStoreTest, ExportIntoAFolderThatIsNotThereSaysSoAndWritesNothing)
{
    // A subfolder that is never created, so the file cannot be opened for writing.
    exportPath = folder.filePath(QStringLiteral("gone/answers.csv"));
    QString why;
    // The watcher is set up before exporting, because the error box blocks inside exportAnswers().
    whenBoxShows([&](QMessageBox& box) {
        why = box.informativeText();
        box.button(QMessageBox::Ok)->click();
    });
    window->exportAnswers();
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(exportPath));
}

TEST_F(ProgressStoreTest, ForgettingEmptiesTheFileAndTheWindow)
{
    // Cancelling forgets nothing: all 9 standard-tuning answers are still reported.
    whenBoxShows([](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
    window->forgetProgress();
    EXPECT_EQ(store->report(kStandardTuningName).answers, 9);

    whenBoxShows([](QMessageBox& box) {
        // The confirming button is found by its object name, since it is not one of the standard
        // buttons.
        box.findChild<QPushButton*>(QStringLiteral("progressForgetYes"))->click();
    });
    window->forgetProgress();
    EXPECT_EQ(colour({ 1, 0 }), toQColor(kNotAskedColour));
    EXPECT_EQ(window->confusionList()->count(), 0);
    // For good: a store opened on the file afresh finds nothing either.
    store.reset();
    AnswerStore reopened(folder.filePath(QStringLiteral("answers.sqlite")));
    EXPECT_EQ(reopened.report(kStandardTuningName).answers, 0);
    // Forgetting empties every tuning, not just the one the window shows.
    EXPECT_EQ(reopened.report("D2 A2 D3 G3 B3 E4").answers, 0);
}

TEST_F(ProgressStoreTest, WithoutAStoreTheWindowIsEmptyAndSaysWhy)
{
    // The store getter returns null. The window must still build, with every key grey.
    ProgressWindow none(
        storeProgress([] { return nullptr; }, [] { return std::string(kStandardTuningName); }),
        true, test::builtDaysChart(),
        { [] { return kNow; }, [this](QWidget*, const QString&) { return exportPath; } });
    none.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(none.map()->keyColour({ 1, 0 }), toQColor(kNotAskedColour));
    QString why;
    whenBoxShows([&](QMessageBox& box) {
        why = box.informativeText();
        box.button(QMessageBox::Ok)->click();
    });
    // With no store, exporting reports that no answers are kept instead of writing a file.
    none.exportAnswers();
    EXPECT_TRUE(why.startsWith(QStringLiteral("No answers are kept"))) << why.toStdString();
}

} // namespace
} // namespace fretlark
