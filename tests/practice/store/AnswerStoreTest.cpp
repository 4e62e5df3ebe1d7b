// SPDX-License-Identifier: GPL-3.0-or-later
// Answers written to a real SQLite file and read back: as they were given,
// as the chooser's history, as the progress report's figures, and gone for
// good once forgotten.
#include "StoreRig.h"
#include "practice/NoteName.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace fretlark::test {
namespace {

using AnswerStoreFile = StoreRig;

constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

// Noon of a day in the machine's own time zone, as the wall clock has it.
std::int64_t localNoon(int year, int month, int day)
{
    // QDateTime built this way takes the machine's local zone, so the epoch value depends on that
    // zone. Noon leaves room for offsets of a few milliseconds without leaving the local day, and
    // the report's per-day figures depend on that.
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

// Every answer is written through one store, which is closed when its scope ends. It is then read
// back through a second store, so what is compared comes from the file and not from memory.
TEST_F(AnswerStoreFile, KeepsEachAnswerAsGivenAcrossReopening)
{
    // Judging by the figures of the report test, the last two arguments of nameAnswer are the
    // answer time and the moment of answering. Here they are 1'000, 2'000 and 3'000, so the
    // history order is known in advance.
    const std::vector<AnswerRecord> given = {
        nameAnswer({ 3, 5 }, "C", "C", true, 1800, 1'000),
        nameAnswer({ 6, 2 }, "F#", "G", false, 2400, 2'000),
        nameAnswer({ 1, 0 }, "E", "E#", false, 900, 3'000),
    };
    // A stave answer carries two places: the one asked about and the one clicked, which becomes
    // the given place.
    AnswerRecord stave
        = keyAnswer(Exercise::ReadTheStave, { 2, 1 }, { 5, 8 }, "C", "C", false, 3100, 4'000);
    // This record is built field by field, so each of its fields, the given place and the
    // EveryPlace mode among them, must come back unchanged.
    AnswerRecord findAll;
    findAll.answeredAtMs = 5'000;
    findAll.exercise = Exercise::FindTheNote;
    findAll.findMode = FindMode::EveryPlace;
    findAll.questionKey = "find-all pc1";
    findAll.place = { 2, 2 };
    findAll.midiNote = 61;
    findAll.asked = "Db";
    findAll.given = "Db";
    findAll.givenPlace = Place { 5, 4 };
    findAll.right = true;
    findAll.answerMs = 4200;
    {
        auto store = open();
        ASSERT_TRUE(store->keeping());
        // A fresh file gives no notice.
        EXPECT_FALSE(store->takeNotice().has_value());
        for (const AnswerRecord& a : given)
            EXPECT_TRUE(store->record(a));
        EXPECT_TRUE(store->record(stave));
        EXPECT_TRUE(store->record(findAll));
    }
    auto store = open();
    ASSERT_TRUE(store->keeping());
    // Comparing whole vectors checks the order and every field of every record at once.
    EXPECT_EQ(
        store->history(kStandardTuningName, Exercise::NameTheNote, FindMode::OnString), given);
    EXPECT_EQ(store->history(kStandardTuningName, Exercise::ReadTheStave, FindMode::OnString),
        std::vector { stave });
    EXPECT_EQ(store->history(kStandardTuningName, Exercise::FindTheNote, FindMode::EveryPlace),
        std::vector { findAll });
    // Find mode is part of the filter: the same exercise asked on a string finds none of the
    // every-place answers.
    EXPECT_TRUE(
        store->history(kStandardTuningName, Exercise::FindTheNote, FindMode::OnString).empty());
    // The tuning string is part of the filter too, so the same answers under another tuning are
    // not there.
    EXPECT_TRUE(
        store->history("D2 A2 D3 G3 B3 E4", Exercise::NameTheNote, FindMode::OnString).empty());
}

// The limit counts per question key, not in total: the often-asked place keeps only its latest 20,
// while the seldom-asked one keeps all 3.
TEST_F(AnswerStoreFile, HistoryHoldsTheLatestAnswersOfEachQuestionOldestFirst)
{
    auto store = open();
    // 30 answers to one place, 3 to another, interleaved; and one under
    // another tuning and one of another exercise, which stay out.
    std::vector<AnswerRecord> often;
    std::vector<AnswerRecord> seldom;
    for (int i = 0; i < 30; ++i) {
        // Every fourth answer (i = 0, 4, ..., 28) is wrong, given as E. Answer times rise as 1000
        // + i and answering moments as i * 10, so each record is distinct.
        often.push_back(nameAnswer({ 2, 3 }, "D", i % 4 ? "D" : "E", i % 4 != 0, 1000 + i, i * 10));
        ASSERT_TRUE(store->record(often.back()));
        // This fires at i = 5, 15 and 25, answered at 51, 151 and 251. That is one millisecond
        // after the often-asked answer of the same round, so no two answering moments are equal.
        if (i % 10 == 5) {
            seldom.push_back(nameAnswer({ 4, 7 }, "A", "A", true, 700, i * 10 + 1));
            ASSERT_TRUE(store->record(seldom.back()));
        }
    }
    // Answered at 400 and 401, these two would be the newest of all, so only the filter keeps them
    // out.
    AnswerRecord otherTuning = nameAnswer({ 2, 3 }, "D", "D", true, 500, 400);
    otherTuning.tuning = "D2 A2 D3 G3 B3 E4";
    ASSERT_TRUE(store->record(otherTuning));
    // Same place and answers as the rest, but another exercise with its own question key.
    AnswerRecord tab = nameAnswer({ 2, 3 }, "D", "D", true, 500, 401);
    tab.exercise = Exercise::ReadTheTab;
    tab.questionKey = "tab s2f3";
    ASSERT_TRUE(store->record(tab));

    const auto history
        = store->history(kStandardTuningName, Exercise::NameTheNote, FindMode::OnString, 20);
    // With 30 answers and a limit of 20, the often-asked ones kept are i = 10..29, answered at
    // 100..290.
    std::vector<AnswerRecord> expected(often.end() - 20, often.end());
    expected.insert(expected.end(), seldom.begin(), seldom.end());
    // History comes oldest first across both questions, so the expected list is merged by
    // answering moment.
    std::sort(expected.begin(), expected.end(), [](const AnswerRecord& a, const AnswerRecord& b) {
        return a.answeredAtMs < b.answeredAtMs;
    });
    EXPECT_EQ(history, expected);
}

TEST_F(AnswerStoreFile, ReportCountsPlacesDaysWeakSpotsAndConfusions)
{
    auto store = open();
    // Two consecutive local noons. Offsets of +1 to +5 ms keep each answer in its day and give
    // each a distinct moment.
    const std::int64_t monday = localNoon(2026, 3, 2);
    const std::int64_t tuesday = localNoon(2026, 3, 3);
    const std::vector<AnswerRecord> answers = {
        // 3rd string, 5th fret (C): 4 answers, 1 wrong; times 1000 2000 3000 9000.
        nameAnswer({ 3, 5 }, "C", "C", true, 3000, monday),
        nameAnswer({ 3, 5 }, "C", "B", false, 9000, monday + 1),
        nameAnswer({ 3, 5 }, "C", "C", true, 1000, tuesday),
        nameAnswer({ 3, 5 }, "C", "C", true, 2000, tuesday + 5),
        // 6th string, 2nd fret (F#): 3 answers, 2 wrong, both as G.
        nameAnswer({ 6, 2 }, "F#", "G", false, 4000, monday + 2),
        nameAnswer({ 6, 2 }, "F#", "G", false, 5000, tuesday + 1),
        nameAnswer({ 6, 2 }, "F#", "F#", true, 6000, tuesday + 2),
        // The stave's C4 at the 2nd string, 1st fret, clicked an octave low:
        // wrong, but no confusion of names.
        keyAnswer(Exercise::ReadTheStave, { 2, 1 }, { 5, 3 }, "C", "C", false, 7000, tuesday + 3),
    };
    for (const AnswerRecord& a : answers)
        ASSERT_TRUE(store->record(a));
    // A wrong C-as-D answer under another tuning must appear neither in the counts nor among the
    // confusions.
    AnswerRecord otherTuning = nameAnswer({ 3, 5 }, "C", "D", false, 100, tuesday + 4);
    otherTuning.tuning = "D2 A2 D3 G3 B3 E4";
    ASSERT_TRUE(store->record(otherTuning));

    const ProgressReport report = store->report(kStandardTuningName);
    EXPECT_EQ(report.tuning, kStandardTuningName);
    // 8 = 4 at the 3rd string + 3 at the 6th + 1 stave answer. The other tuning's answer is not
    // counted.
    EXPECT_EQ(report.answers, 8);

    // Places are keyed by the asked place, not the clicked one. That gives three: (2,1), (3,5) and
    // (6,2).
    ASSERT_EQ(report.places.size(), 3u);
    const PlaceProgress& b5 = report.places[0]; // by string, then fret
    EXPECT_EQ(b5.place, (Place { 2, 1 }));
    EXPECT_EQ(b5.attempts, 1);
    EXPECT_EQ(b5.right, 0);
    // The median of one time is that time.
    EXPECT_EQ(b5.medianMs, 7000);
    const PlaceProgress& c = report.places[1];
    EXPECT_EQ(c.place, (Place { 3, 5 }));
    EXPECT_EQ(c.attempts, 4);
    EXPECT_EQ(c.right, 3);
    // For an even count the median is the mean of the middle two of the sorted times 1000 2000
    // 3000 9000.
    EXPECT_EQ(c.medianMs, 2500); // (2000 + 3000) / 2
    // Last seen is the latest answering moment at that place.
    EXPECT_EQ(c.lastSeenMs, tuesday + 5);
    const PlaceProgress& fSharp = report.places[2];
    EXPECT_EQ(fSharp.place, (Place { 6, 2 }));
    EXPECT_EQ(fSharp.attempts, 3);
    EXPECT_EQ(fSharp.right, 1);
    // Sorted times 4000 5000 6000 give a median of 5000.
    EXPECT_EQ(fSharp.medianMs, 5000);
    EXPECT_EQ(fSharp.lastSeenMs, tuesday + 2);

    ASSERT_EQ(report.days.size(), 2u);
    // Days are keyed by the local start of day. The first day holds C 3000 (right), C 9000 (wrong)
    // and F# 4000 (wrong).
    EXPECT_EQ(report.days[0].dayStartMs, QDate(2026, 3, 2).startOfDay().toMSecsSinceEpoch());
    EXPECT_EQ(report.days[0].attempts, 3);
    EXPECT_EQ(report.days[0].right, 1);
    EXPECT_EQ(report.days[0].medianMs, 4000); // 3000 4000 9000
    EXPECT_EQ(report.days[1].dayStartMs, QDate(2026, 3, 3).startOfDay().toMSecsSinceEpoch());
    // The second day holds C 1000, C 2000, F# 5000 (wrong), F# 6000 and the stave's 7000 (wrong):
    // 5 attempts, 3 right.
    EXPECT_EQ(report.days[1].attempts, 5);
    EXPECT_EQ(report.days[1].right, 3);
    EXPECT_EQ(report.days[1].medianMs, 5000); // 1000 2000 5000 6000 7000

    // The stave's question missed every time, then F# (2 of 3), then C.
    ASSERT_EQ(report.weakest.size(), 3u);
    // Stave questions are keyed by MIDI note, name questions by string and fret.
    EXPECT_EQ(report.weakest[0].questionKey, "stave m60");
    EXPECT_EQ(report.weakest[0].label, "Read the stave: C5");
    EXPECT_EQ(report.weakest[1].questionKey, "name s6f2");
    EXPECT_EQ(report.weakest[1].label, "Name the note: F# at 6th string, 2nd fret");
    // Ranked by share missed: stave 1 of 1, F# 2 of 3, C 1 of 4.
    EXPECT_EQ(report.weakest[1].attempts, 3);
    EXPECT_EQ(report.weakest[1].wrong, 2);
    EXPECT_EQ(report.weakest[1].medianMs, 5000);
    EXPECT_EQ(report.weakest[2].questionKey, "name s3f5");

    // Only answers whose given name differs from the asked name count. The stave miss asked C and
    // gave C, and the other tuning's C-as-D is filtered out. The two left are sorted by count,
    // highest first.
    ASSERT_EQ(report.confusions.size(), 2u);
    EXPECT_EQ(report.confusions[0].asked, "F#");
    EXPECT_EQ(report.confusions[0].given, "G");
    EXPECT_EQ(report.confusions[0].count, 2);
    EXPECT_EQ(report.confusions[1].asked, "C");
    EXPECT_EQ(report.confusions[1].given, "B");
    EXPECT_EQ(report.confusions[1].count, 1);

    // A tuning with no answers gives zeros and empty lists rather than failing.
    const ProgressReport none = store->report("C2 G2 D3 A3 E4 B4");
    EXPECT_EQ(none.answers, 0);
    EXPECT_TRUE(none.places.empty());
    EXPECT_TRUE(none.days.empty());
    EXPECT_TRUE(none.weakest.empty());
    EXPECT_TRUE(none.confusions.empty());
}

// There are 13 questions, one more than the cap. Ranking puts misses before slowness, and the list
// is cut at kWeakestCount.
TEST_F(AnswerStoreFile, WeakestAreTheMostMissedThenTheSlowestAndAtMostTen)
{
    auto store = open();
    // Twelve places, all right, the later strings slower; one place missed once
    // in four comes first all the same.
    std::int64_t at = 0;
    for (int string = 1; string <= 6; ++string)
        for (int fret : { 1, 2 })
            for (int i = 0; i < 4; ++i) {
                // The name comes from the place's own pitch class, so asked equals given and every
                // one of these answers is right.
                const std::string name
                    = noteName(pitchClassOf(Place { string, fret }.midiNote()), true).text();
                ASSERT_TRUE(store->record(
                    nameAnswer({ string, fret }, name, name, true, string * 1000 + fret, ++at)));
            }
    // One miss in four at only 100 ms still ranks first, ahead of every slower question answered
    // without misses.
    ASSERT_TRUE(store->record(nameAnswer({ 1, 7 }, "B", "C", false, 100, ++at)));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store->record(nameAnswer({ 1, 7 }, "B", "B", true, 100, ++at)));

    const auto weakest = store->report(kStandardTuningName).weakest;
    ASSERT_EQ(weakest.size(), std::size_t(AnswerStore::kWeakestCount));
    EXPECT_EQ(weakest[0].questionKey, "name s1f7");
    EXPECT_EQ(weakest[1].questionKey, "name s6f2");
    EXPECT_EQ(weakest[2].questionKey, "name s6f1");
    EXPECT_EQ(weakest[3].questionKey, "name s5f2");
    // From index 1 on, all entries are missed equally (never), so the medians must not rise. Entry
    // 0 is left out, as its 100 ms ranks first by misses.
    for (std::size_t i = 2; i < weakest.size(); ++i)
        EXPECT_GE(*weakest[i - 1].medianMs, *weakest[i].medianMs);
}

// Forgetting must clear the answers from every file in the folder, log files included, and leave a
// store that still works and is whole.
TEST_F(AnswerStoreFile, ForgetLeavesAnEmptyWorkingFileWithoutTheOldAnswers)
{
    // A tuning name no page of an empty file holds.
    const std::string marker = "E2 A2 D3 G3 B3 E4 forget-me-7f3a";
    {
        auto store = open();
        for (int i = 0; i < 500; ++i) {
            // The places cycle over 6 strings and frets 0..12, so the answers fill many rows and
            // pages.
            AnswerRecord a = nameAnswer({ 1 + i % 6, i % 13 }, "C", "C", true, 1000, i);
            a.tuning = marker;
            ASSERT_TRUE(store->record(a));
        }
        ASSERT_EQ(store->report(marker).answers, 500);
        ASSERT_TRUE(store->forget());
        EXPECT_EQ(store->report(marker).answers, 0);
        EXPECT_TRUE(store->history(marker, Exercise::NameTheNote, FindMode::OnString).empty());
        // The file goes on keeping answers.
        ASSERT_TRUE(store->record(nameAnswer({ 2, 2 }, "C#", "C#", true, 10, 99'000)));
        EXPECT_EQ(store->report(kStandardTuningName).answers, 1);
        EXPECT_FALSE(store->takeNotice().has_value());
        // Every file in the folder is scanned as raw bytes for the marker. Old pages left behind
        // in the main file or its log would fail this.
        for (const QString& name : filesInFolder())
            EXPECT_FALSE(bytesOf(folderPath() + '/' + name).contains(marker.c_str()))
                << name.toStdString();
    }
    auto store = open();
    EXPECT_TRUE(store->keeping());
    EXPECT_EQ(store->report(kStandardTuningName).answers, 1);
    // RawFile reads the file directly, apart from the store, after the store's reopening.
    RawFile raw(file());
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
}

} // namespace
} // namespace fretlark::test
