// SPDX-License-Identifier: GPL-3.0-or-later
// Practice keeps its answers: each right or wrong verdict goes to the answers
// file as it is given, with the wall clock's time; the next session's chooser
// gets them back; a file that cannot be used is told of once and practice
// goes on. A start without practice opens no file at all.
#include "PracticeShell.h"

#include "practice/AnswerRecord.h"
#include "practice/store/AnswerStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace fretlark::test {
namespace {

using Phase = PracticeController::Phase;

// Adds to the practice shell a way to read back kept answers and to build the record a verdict is
// expected to produce.
class PracticeAnswers : public PracticeShell {
protected:
    // Reads the history for standard tuning from the answers store. A missing store is reported by
    // EXPECT_NE and gives an empty list, so later comparisons fail rather than crash.
    std::vector<AnswerRecord> kept(Exercise exercise, FindMode mode = FindMode::OnString)
    {
        AnswerStore* store = practice().answers().store();
        EXPECT_NE(store, nullptr);
        return store ? store->history(kStandardTuningName, exercise, mode)
                     : std::vector<AnswerRecord> {};
    }
    // The boxes queued by the answers file are shown from the event loop.
    void letBoxesShow() { QCoreApplication::processEvents(); }

    // Fills the record's fields from the question. at is the wall-clock stamp from wallNow;
    // answerMs is the time taken, measured with now.
    AnswerRecord expected(const Question& q, std::string given, std::optional<Place> clicked,
        bool right, std::int64_t answerMs, std::int64_t at)
    {
        AnswerRecord a;
        a.answeredAtMs = at;
        a.exercise = q.exercise;
        a.findMode = q.findMode;
        a.questionKey = questionKey(q);
        a.place = q.place;
        a.midiNote = q.midiNote();
        a.asked = q.name.text();
        a.given = std::move(given);
        a.givenPlace = clicked;
        a.right = right;
        a.answerMs = answerMs;
        return a;
    }
};

TEST_F(PracticeAnswers, StartWithoutPracticeOpensNoFile)
{
    // hovered++ < 12 stops hovering after the first twelve keys that have a place.
    int hovered = 0;
    for (const FretKey& k : fretKeys())
        if (placeOfKey(k.index) && hovered++ < 12)
            hover(k.index);
    type("ceg"); // keyboard play
    // Before any session, neither the data folder nor any SQL connection exists.
    EXPECT_FALSE(QDir(dataFolder()).exists());
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    // A session opens it, at its start.
    startExercise("practiceNameTheNote");
    EXPECT_TRUE(QFile::exists(answersFile()));
    letBoxesShow();
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PracticeAnswers, EachRightOrWrongVerdictIsKeptAsItIsGiven)
{
    action("practiceFlats")->trigger();
    startExercise("practiceNameTheNote");
    const Question first = question();
    // now and wallNow are separate clocks: now gives the answer time (2100), wallNow the stamp.
    // The two expected stamps differ by 5000, the wallNow step taken before the second answer.
    now += 2100;
    wallNow += 60'000;
    const std::string right = rightName();
    typeName(right);
    ring("pause");
    const Question second = question();
    now += 3300;
    wallNow += 5'000;
    const std::string wrong = wrongName();
    typeName(wrong);
    EXPECT_EQ(kept(Exercise::NameTheNote),
        (std::vector {
            expected(first, right, std::nullopt, true, 2100, 1'765'663'560'000),
            expected(second, wrong, std::nullopt, false, 3300, 1'765'663'565'000),
        }));
    EXPECT_EQ(kept(Exercise::NameTheNote)[0].asked.find('#'), std::string::npos)
        << "asked in the scope's spelling";

    // Clicked keys: a find in every place is kept, one found before is not,
    // and the wrong key that ends the question is.
    startExercise("practiceFindEveryPlace");
    const Question every = question();
    ASSERT_GE(every.rightPlaces.size(), 2u);
    const Place found = every.rightPlaces[0];
    now += 1000;
    wallNow += 1000;
    // The second click on the same place, 500 ms later, is not kept. The wrong click 700 ms after
    // that ends the question: 1000 + 500 + 700 = 2200 ms from the question's start, stamped 2000
    // ms after the first find.
    click(found.keyIndex());
    now += 500;
    click(found.keyIndex());
    const int wrongKey = this->wrongKey();
    now += 700;
    wallNow += 2000;
    click(wrongKey);
    EXPECT_EQ(phase(), Phase::Pausing);
    const Place clicked = *placeOfKey(wrongKey);
    // The name kept for the wrong key is the name of its pitch class.
    const std::string clickedName = noteName(pitchClassOf(clicked.midiNote()), false).text();
    EXPECT_EQ(kept(Exercise::FindTheNote, FindMode::EveryPlace),
        (std::vector {
            expected(every, every.name.text(), found, true, 1000, 1'765'663'566'000),
            expected(every, clickedName, clicked, false, 2200, 1'765'663'568'000),
        }));
    // Answers are kept per find mode, so the OnString history stays empty.
    EXPECT_TRUE(kept(Exercise::FindTheNote, FindMode::OnString).empty());
    letBoxesShow();
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PracticeAnswers, TheChooserGetsTheChoiceAndTheKeptAnswers)
{
    startExercise("practiceNameTheNote");
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].choice, QuestionChoice::Adaptive) << "the first run's choice";
    EXPECT_TRUE(choosers[0].history.empty());
    std::vector<std::string> keys;
    // Three answers with the second one wrong; their keys are recorded in the order asked.
    for (int n = 0; n < 3; ++n) {
        keys.push_back(questionKey(question()));
        now += 1000;
        typeName(n == 1 ? wrongName() : rightName());
        ring("pause");
    }
    // Another exercise's answers are not this one's history.
    startExercise("practiceReadTheTab");
    now += 1000;
    typeName(rightName());

    // Choosers so far: [0] is the first NameTheNote, [1] ReadTheTab, and the restart's NameTheNote
    // becomes [2]. Its history holds only NameTheNote answers, in the order given.
    startShell(); // the next run of the program
    startExercise("practiceNameTheNote");
    ASSERT_EQ(choosers.size(), 3u);
    EXPECT_EQ(choosers[2].choice, QuestionChoice::Adaptive);
    std::vector<std::string> historyKeys;
    for (const AnswerRecord& a : choosers[2].history)
        historyKeys.push_back(a.questionKey);
    EXPECT_EQ(historyKeys, keys);
    EXPECT_FALSE(choosers[2].history[1].right);

    // At random: the chooser needs no history, and the choice is kept.
    action("practiceChoiceUniform")->trigger();
    startExercise("practiceNameTheNote");
    EXPECT_EQ(choosers.back().choice, QuestionChoice::Uniform);
    EXPECT_TRUE(choosers.back().history.empty());
    startShell();
    EXPECT_TRUE(action("practiceChoiceUniform")->isChecked());
    startExercise("practiceNameTheNote");
    EXPECT_EQ(choosers.back().choice, QuestionChoice::Uniform);
}

TEST_F(PracticeAnswers, FileOfANewerVersionIsToldOfOnceAndPracticeGoesOn)
{
    // Makes an answers file with user_version 9 through a separate connection. That connection is
    // removed before practice starts, and the file's bytes are saved for the final comparison.
    QDir().mkpath(dataFolder());
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(answersFile());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE answers (id INTEGER PRIMARY KEY)"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 9"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    QFile file(answersFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    startExercise("practiceNameTheNote");
    letBoxesShow();
    // Exactly one box, with the program's caption and text naming a newer version and answers not
    // kept.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Fretlark Synth");
    EXPECT_NE(boxes.boxes[0].text.find("newer version"), std::string::npos) << boxes.boxes[0].text;
    EXPECT_NE(boxes.boxes[0].text.find("not kept"), std::string::npos) << boxes.boxes[0].text;

    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(phase(), Phase::Asking);
        now += 1000;
        typeName(rightName());
        EXPECT_TRUE(verdict().startsWith(QStringLiteral("Right"))) << n;
        ring("pause");
    }
    letBoxesShow();
    EXPECT_EQ(boxes.boxes.size(), 1u) << "told once";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is unchanged byte for byte, so the three verdicts were not written to it.
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(PracticeAnswers, DamagedFileIsMovedAsideAndTheAnswersGoToANewOne)
{
    // 8192 'x' bytes: a file that is not a database at all.
    QDir().mkpath(dataFolder());
    QFile file(answersFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();

    startExercise("practiceReadTheTab");
    letBoxesShow();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("moved aside"), std::string::npos) << boxes.boxes[0].text;
    // The damaged file is renamed with the answers.sqlite.corrupt- prefix, and exactly one such
    // file exists.
    const QStringList aside
        = QDir(dataFolder()).entryList({ QStringLiteral("answers.sqlite.corrupt-*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);

    now += 1000;
    typeName(rightName());
    // The verdict goes to the new file, and no second box is shown.
    EXPECT_EQ(kept(Exercise::ReadTheTab).size(), 1u);
    letBoxesShow();
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

} // namespace
} // namespace fretlark::test
