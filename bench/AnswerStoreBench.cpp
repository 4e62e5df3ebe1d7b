// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping the answers costs: one answer stored the way the practice
// window stores it (the verdict made into a record and written to a real
// file), on a new file and on one of 100,000 answers; and with those 100,000,
// the first opening of the file, the progress report, the chooser's history,
// the export, and forgetting them. Prints medians and 95th percentiles; never
// a pass or fail.
//   answer_store_bench [--rounds N]
#include "app/practice/AnswerKeeper.h"
#include "platform/MessageBoxSink.h"
#include "practice/Question.h"
#include "practice/Verdict.h"
#include "practice/store/AnswerStore.h"
#include "practice/store/StoredNames.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace fretlark;
using Clock = std::chrono::steady_clock;

// Every notice goes to stderr instead of a box, so nothing waits on a reply; the caption is
// dropped and only the text is printed.
class NoBoxes : public MessageBoxSink {
public:
    void showMessage(std::string_view, std::string_view text) override
    {
        std::fprintf(stderr, "notice: %.*s\n", int(text.size()), text.data());
    }
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double median, p95, max;
};

// Takes the samples by value so that sorting leaves the caller's vector alone, and needs at least
// one sample. The index is q times (n - 1), truncated: with 1000 samples the median is index 499
// (0.5 × 999 = 499.5) and the p95 is index 949 (0.95 × 999 = 949.05).
Figures figuresOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[std::size_t(q * double(samples.size() - 1))]; };
    return { at(0.5), at(0.95), samples.back() };
}

void print(const char* what, const Figures& f, const char* unit = "ms")
{
    std::printf("%-52s median %8.3f %s   p95 %8.3f %s   max %8.3f %s\n", what, f.median, unit,
        f.p95, unit, f.max, unit);
}

// Answers as a learner gives them: every exercise, answers over a year, four
// in five right, times of 1 to 8 s.
void seed(const QString& file, int count)
{
    {
        // The store is destroyed at the closing brace, so only the "seed" connection below has the
        // file open while it inserts.
        AnswerStore store(file); // the layout
    }
    // A connection of its own name keeps the raw inserts apart from any default connection.
    // removeDatabase at the end needs every query and handle on it released first, which is why
    // insert and db are reset before it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
    db.setDatabaseName(file);
    db.open();
    // One transaction around all the inserts, so they are committed once at COMMIT rather than row
    // by row.
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO answers (answered_at_ms, exercise, find_mode, tuning, question_key, string,"
        " fret, midi_note, asked, given, given_string, given_fret, right, answer_ms)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // A fixed seed gives the same 100,000 answers on every run, so runs can be compared.
    std::mt19937 random(7);
    std::vector<std::vector<Question>> pools;
    for (Exercise exercise : kExercises)
        pools.push_back(questionPool(exercise, FindMode::OnString, Scope {}));
    // An extra pool of Find the note in every place, so that history has rows to read.
    pools.push_back(questionPool(Exercise::FindTheNote, FindMode::EveryPlace, Scope {}));
    const std::int64_t start = 1'733'000'000'000;
    for (int i = 0; i < count; ++i) {
        const auto& pool = pools[random() % pools.size()];
        const Question& q = pool[random() % pool.size()];
        const bool right = random() % 5 != 0;
        // A wrong answer is a random string from 1 to 6 and fret from 0 to 12; its right column is
        // 0 whatever place it lands on.
        const Place given
            = right ? q.rightPlaces.front() : Place { int(1 + random() % 6), int(random() % 13) };
        // With answers 315 s apart, 100,000 of them span 31.5 million s, about 365 days.
        insert.bindValue(0, qint64(start + std::int64_t(i) * 315'000)); // a year
        insert.bindValue(1, QString::fromUtf8(store::exerciseCode(q.exercise).data()));
        insert.bindValue(2, QString::fromUtf8(store::findModeCode(q.findMode).data()));
        insert.bindValue(3, QString::fromUtf8(kStandardTuningName.data()));
        insert.bindValue(4, QString::fromStdString(questionKey(q)));
        insert.bindValue(5, q.place.string);
        insert.bindValue(6, q.place.fret);
        insert.bindValue(7, q.midiNote());
        insert.bindValue(8, QString::fromStdString(q.name.text()));
        insert.bindValue(
            9, QString::fromStdString(noteName(pitchClassOf(given.midiNote()), true).text()));
        insert.bindValue(10, given.string);
        insert.bindValue(11, given.fret);
        insert.bindValue(12, right ? 1 : 0);
        // Answer times fall from 1000 to 7999 ms.
        insert.bindValue(13, qint64(1000 + random() % 7000));
        insert.exec();
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    insert = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
}

// Stores `count` answers through the keeper, each timed alone.
std::vector<double> storeAnswers(AnswerKeeper& keeper, int count)
{
    // The name-the-note pool is cycled by index modulo its size, so 1000 answers go round it
    // several times.
    const std::vector<Question> pool
        = questionPool(Exercise::NameTheNote, FindMode::OnString, Scope {});
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const Question& q = pool[std::size_t(i) % pool.size()];
        // Every fourth answer (i = 0, 4, 8, …) gives C sharp, judged like any answer; the others
        // give the right name.
        const Verdict verdict = judgeName(q, i % 4 ? q.name : NoteName { 'C', Accidental::Sharp });
        // Only the keeper's record call is timed; judging and choosing happen before the clock
        // starts.
        const auto start = Clock::now();
        keeper.record(q, verdict, 1500 + i);
        times.push_back(msSince(start));
    }
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    // The Qt SQL driver needs an application object to exist.
    QCoreApplication app(argc, argv);
    int rounds = 9;
    // The value must follow --rounds; a trailing --rounds is ignored, and a value that atoi reads
    // as 0 or less becomes 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    constexpr int kAnswers = 100'000;
    constexpr int kStored = 1000;
    NoBoxes boxes;
    QTemporaryDir folder;
    std::int64_t wallClock = 1'765'663'500'000;
    const auto clock = [&] { return ++wallClock; };

    {
        const QString file = folder.filePath(QStringLiteral("new/answers.sqlite"));
        AnswerKeeper keeper(file, boxes, clock);
        const auto start = Clock::now();
        // The time of this first store() call is what is printed as the first opening of the file.
        keeper.store();
        std::printf(
            "%-52s %8.3f ms\n", "first opening of a new file (driver, layout)", msSince(start));
        print(
            "one answer stored, new file (1000 answers)", figuresOf(storeAnswers(keeper, kStored)));
    }

    // A second file, so the 1000 answers above do not mix with the 100,000 seeded ones.
    const QString file = folder.filePath(QStringLiteral("full/answers.sqlite"));
    auto seedStart = Clock::now();
    seed(file, kAnswers);
    std::printf("(seeded %d answers in %.0f ms)\n", kAnswers, msSince(seedStart));

    AnswerKeeper keeper(file, boxes, clock);
    auto start = Clock::now();
    // The keeper keeps the store; this reference is used for the report, the export and
    // forgetting.
    AnswerStore& store = *keeper.store();
    std::printf("%-52s %8.3f ms\n", "opening a file of 100,000 answers", msSince(start));

    std::vector<double> reports, histories, finds;
    std::size_t historySize = 0;
    int reported = 0;
    // Each round times the report and both histories separately; the counts printed afterwards
    // come from the last round.
    for (int r = 0; r < rounds; ++r) {
        start = Clock::now();
        const ProgressReport report = store.report(kStandardTuningName);
        reports.push_back(msSince(start));
        reported = report.answers;
        start = Clock::now();
        historySize = keeper
                          .history(Exercise::NameTheNote, FindMode::OnString,
                              std::string(kStandardTuningName))
                          .size();
        histories.push_back(msSince(start));
        start = Clock::now();
        keeper.history(
            Exercise::FindTheNote, FindMode::EveryPlace, std::string(kStandardTuningName));
        finds.push_back(msSince(start));
    }
    std::printf(
        "(report of %d answers; name-the-note history of %zu answers)\n", reported, historySize);
    print("progress report, 100,000 answers", figuresOf(reports));
    print("chooser history, name the note (~17,000 answers)", figuresOf(histories));
    print("chooser history, find in every place", figuresOf(finds));

    // Stored after the reads, so the report above counts exactly the seeded answers.
    print("one answer stored, file of 100,000 (1000 answers)",
        figuresOf(storeAnswers(keeper, kStored)));

    // An in-memory buffer, so the export time leaves out writing to disk.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    start = Clock::now();
    const auto exported = store.exportCsv(out);
    std::printf("%-52s %8.3f ms (%lld rows, %lld bytes)\n", "CSV export of every answer",
        msSince(start), static_cast<long long>(exported.answers),
        static_cast<long long>(out.size()));

    start = Clock::now();
    // Forgetting empties the file, so it comes last.
    const bool forgotten = store.forget();
    std::printf("%-52s %8.3f ms%s\n", "forgetting every answer (delete, vacuum)", msSince(start),
        forgotten ? "" : " (failed)");
    return 0;
}
