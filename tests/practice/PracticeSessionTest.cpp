// SPDX-License-Identifier: GPL-3.0-or-later
// A session's course: its end, the return of missed questions, its status and
// its summary, on a set clock.
#include "SessionRig.h"
#include "practice/PracticeText.h"
#include "practice/UniformChooser.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using neck::scopeOf;
using Session = SessionRig;

// Dereferences current(), so call it only while a question is open.
Place currentPlace(const PracticeSession& session) { return session.current()->place; }

TEST_F(Session, EndsAfterItsNumberOfQuestions)
{
    // For each allowed count, every third answer is wrong.
    for (int count : kQuestionCountChoices) {
        SCOPED_TRACE(count);
        PracticeSession& session = start(openStrings(SessionLength::questionCount(count)));
        for (int n = 1; n <= count; ++n) {
            ASSERT_FALSE(session.ended());
            EXPECT_EQ(session.status().questionNumber, n);
            EXPECT_EQ(session.status().questionCount, count);
            // Wrong answers count among the questions as well.
            n % 3 == 0 ? answerWrong(session) : answerRight(session);
        }
        EXPECT_TRUE(session.ended());
        EXPECT_EQ(session.current(), nullptr);
        // Once ended, no question is current and answers are refused.
        EXPECT_FALSE(session.answer(NoteName { 'E', Accidental::Natural }).has_value());
        EXPECT_EQ(session.status().answered, count);
        EXPECT_EQ(session.summary().total, count);
        // With a count of 10, questions 3, 6 and 9 are wrong, leaving 10 - 10/3 = 7 right.
        EXPECT_EQ(session.summary().right, count - count / 3);
    }
}

TEST_F(Session, EndsWhenItsTimeIsUp)
{
    for (int minutes : kMinuteChoices) {
        SCOPED_TRACE(minutes);
        // The LL suffix keeps the millisecond product in 64 bits.
        const std::int64_t length = minutes * 60'000LL;
        const std::int64_t startedAt = now_;
        PracticeSession& session = start(openStrings(SessionLength::minutes(minutes)));
        EXPECT_FALSE(session.status().questionCount.has_value());
        EXPECT_EQ(session.status().remaining, length);

        // One millisecond before the end, the session still runs and takes an answer, and a next
        // question is put up.
        now_ = startedAt + length - 1;
        ASSERT_FALSE(session.ended());
        EXPECT_EQ(session.status().remaining, 1);
        answerRight(session);
        ASSERT_NE(session.current(), nullptr);

        // At exactly the start time plus the length the session is over, so time is up once the
        // elapsed time reaches the length.
        now_ = startedAt + length;
        EXPECT_TRUE(session.ended());
        EXPECT_EQ(session.current(), nullptr);
        EXPECT_EQ(session.status().remaining, 0);
        // The question left open when the time ran out is not counted.
        EXPECT_FALSE(session.answer(NoteName { 'E', Accidental::Natural }).has_value());
        EXPECT_EQ(session.summary().total, 1);
        now_ += 60'000;
        // Remaining time stays at 0 after the end rather than going negative.
        EXPECT_EQ(session.status().remaining, 0);
    }
}

TEST_F(Session, EndlessRunsUntilStopped)
{
    PracticeSession& session = start(openStrings(SessionLength::endless()));
    // Three hundred minutes pass without an end, since an endless session has neither a count nor
    // a time limit.
    for (int n = 0; n < 300; ++n) {
        now_ += 60'000;
        ASSERT_FALSE(session.ended()) << n;
        answerRight(session);
    }
    EXPECT_FALSE(session.status().questionCount.has_value());
    EXPECT_FALSE(session.status().remaining.has_value());
    // Only stop() ends an endless session. The 300 answers before it are all in the summary.
    session.stop();
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.current(), nullptr);
    EXPECT_EQ(session.summary().total, 300);
}

TEST_F(Session, AWrongAnswerComesBackThreeQuestionsLater)
{
    // Each scripted index picks an open string, index 0 being the 1st string, as the checks below
    // show.
    PracticeSession& session = start(openStrings(SessionLength::endless()), { 0, 1, 2, 3, 4 });
    EXPECT_EQ(answerWrong(session).outcome, Outcome::Wrong); // #1, open 1st string
    EXPECT_EQ(currentPlace(session), (Place { 2, 0 }));
    answerRight(session); // #2
    answerRight(session); // #3
    EXPECT_EQ(currentPlace(session), (Place { 1, 0 })) << "#4 is #1 again";
    // Questions #1 to #3 were drawn. The returning question takes #4 without a draw.
    EXPECT_EQ(chooser_->lasts.size(), 3u) << "the chooser is not asked for #4";
    answerRight(session);
    // Answered rightly now, it does not come back again.
    for (int n = 5; n <= 12; ++n) {
        answerRight(session);
        // After answering #n, the chooser has drawn #1 to #3 and #5 to #(n+1), which makes n
        // draws. #1, once answered rightly, never takes a slot again.
        EXPECT_EQ(chooser_->lasts.size(), std::size_t(n));
    }
}

TEST_F(Session, SeveralWrongAnswersComeBackInTurn)
{
    // #1 and #2 are due back at #4 and #5. Missing #1 again at #4 makes it due at #7, and #6 falls
    // back to the script's next index, the 4th string.
    PracticeSession& session = start(openStrings(SessionLength::endless()), { 0, 1, 2, 3 });
    answerWrong(session); // #1: 1st string
    answerWrong(session); // #2: 2nd string
    answerRight(session); // #3: 3rd string
    EXPECT_EQ(currentPlace(session), (Place { 1, 0 }));
    answerWrong(session); // #4: the 1st string missed twice
    EXPECT_EQ(currentPlace(session), (Place { 2, 0 }));
    answerRight(session); // #5
    EXPECT_EQ(currentPlace(session), (Place { 4, 0 })) << "#6 from the chooser";
    answerRight(session); // #6
    EXPECT_EQ(currentPlace(session), (Place { 1, 0 })) << "missed again at #4, back at #7";

    const auto missed = session.summary().missed;
    // The missed list holds each question once, in the order first missed, even though the 1st
    // string was missed twice.
    ASSERT_EQ(missed.size(), 2u) << "each missed question once";
    EXPECT_EQ(missed[0].question.place, (Place { 1, 0 }));
    EXPECT_EQ(missed[1].question.place, (Place { 2, 0 }));
}

TEST_F(Session, AMissedQuestionAskedAgainEarlyDoesNotComeBackTwice)
{
    // The script picks index 0 again for #3, so the missed question is asked before its return
    // falls due. That cancels the return, and #4 is drawn as usual.
    PracticeSession& session = start(openStrings(SessionLength::endless()), { 0, 1, 0, 2, 3 });
    answerWrong(session); // #1: 1st string
    answerRight(session); // #2
    EXPECT_EQ(currentPlace(session), (Place { 1, 0 })) << "the chooser took it at #3";
    answerRight(session);
    EXPECT_EQ(currentPlace(session), (Place { 3, 0 })) << "#4 is the chooser's";
    EXPECT_EQ(chooser_->lasts.size(), 4u);
}

// A seeded UniformChooser replaces the script. For each seed and each open-string scope of 2 to 6
// strings, returning questions and random picks must never repeat the question just asked.
TEST_F(Session, NoQuestionComesTwiceInARow)
{
    for (int strings = 2; strings <= 6; ++strings) {
        for (unsigned seed : { 1u, 2u, 3u }) {
            SCOPED_TRACE(testing::Message() << strings << " strings, seed " << seed);
            PracticeSettings settings = openStrings(SessionLength::endless());
            settings.scope.strings = {};
            for (int s = 0; s < strings; ++s)
                settings.scope.strings[s] = true;
            // The session is built directly, not through start, and reads the rig's clock through
            // the lambda.
            PracticeSession session(settings, std::make_unique<UniformChooser>(std::mt19937(seed)),
                [this] { return now_; });
            // A copy is kept, because current() changes with each answer.
            Question last = *session.current();
            for (int n = 0; n < 300; ++n) {
                // Every third answer wrong, so that missed questions return.
                n % 3 == 0 ? answerWrong(session) : answerRight(session);
                ASSERT_NE(*session.current(), last) << "question " << n + 2;
                last = *session.current();
            }
        }
    }
}

// With only one question in scope, the no-repeat rule gives way. Wrong answers on odd n also take
// the same question again, and the tenth answer ends the session.
TEST_F(Session, ASingleQuestionScopeAsksItAgain)
{
    PracticeSettings settings = openStrings(SessionLength::questionCount(10));
    settings.scope = scopeOf({ 3 }, 11, 11);
    PracticeSession& session = start(settings);
    for (int n = 0; n < 10; ++n) {
        ASSERT_EQ(currentPlace(session), (Place { 3, 11 }));
        n % 2 ? answerWrong(session) : answerRight(session);
    }
    EXPECT_TRUE(session.ended());
}

TEST_F(Session, SummaryGivesMedianSlowestAndMisses)
{
    PracticeSession& session
        = start(openStrings(SessionLength::questionCount(5)), { 0, 1, 2, 3, 4, 5 });
    struct Answer {
        std::int64_t milliseconds;
        bool right;
    };
    const Answer answers[]
        = { { 1200, true }, { 800, false }, { 3000, true }, { 500, false }, { 2000, true } };
    for (const Answer& a : answers) {
        // Each answer is timed from the questionShown call. The 250 ms after it falls outside
        // every answer time.
        session.questionShown();
        now_ += a.milliseconds;
        a.right ? answerRight(session) : answerWrong(session);
        now_ += 250; // the verdict shows before the next question
    }
    ASSERT_TRUE(session.ended());
    const SessionSummary summary = session.summary();
    EXPECT_EQ(summary.right, 3);
    EXPECT_EQ(summary.total, 5);
    // The answer times sorted are 500, 800, 1200, 2000 and 3000, so the median is 1200 and the
    // slowest 3000.
    EXPECT_EQ(summary.medianMs, 1200);
    EXPECT_EQ(summary.slowestMs, 3000);
    // #2 (the 2nd string) came back as #5 and was answered rightly: still missed.
    ASSERT_EQ(summary.missed.size(), 2u);
    EXPECT_EQ(summary.missed[0].label, "B at open 2nd string");
    EXPECT_EQ(summary.missed[1].label, "D at open 4th string");
    EXPECT_EQ(summary.missed[1].label, questionLabel(summary.missed[1].question));

    // The chooser is told each answer's pool index, whether it was right, and its time. The fifth
    // answer is for index 1 again, the returned #2.
    const std::vector<ScriptedChooser::Answer> told { { 0, true, 1200 }, { 1, false, 800 },
        { 2, true, 3000 }, { 3, false, 500 }, { 1, true, 2000 } };
    EXPECT_EQ(chooser_->answers, told);
}

TEST_F(Session, AnswerTimeRunsFromTheQuestionShown)
{
    PracticeSession& session = start(openStrings(SessionLength::endless()));
    now_ += 700; // the window is still drawing it
    session.questionShown();
    EXPECT_EQ(session.status().questionElapsed, 0);
    now_ += 1500;
    EXPECT_EQ(session.status().questionElapsed, 1500);
    // A second questionShown call does not restart the timer: 1500 + 200 gives 1700.
    session.questionShown(); // a repaint
    now_ += 200;
    EXPECT_EQ(session.status().questionElapsed, 1700);
    answerRight(session);
    ASSERT_EQ(chooser_->answers.size(), 1u);
    EXPECT_EQ(chooser_->answers[0].milliseconds, 1700);

    // Not shown at all: from the moment it became current.
    now_ += 400;
    answerRight(session);
    EXPECT_EQ(chooser_->answers[1].milliseconds, 400);
}

// The streak counts right answers in a row and drops to 0 on a wrong one. The question number
// stays one ahead of the answers given.
TEST_F(Session, StatusCountsRightAnswersAndTheStreak)
{
    PracticeSession& session = start(openStrings(SessionLength::questionCount(10)));
    struct Step {
        bool right;
        int answered, rightSoFar, streak;
    };
    const Step steps[] = {
        { true, 1, 1, 1 },
        { true, 2, 2, 2 },
        { false, 3, 2, 0 },
        { true, 4, 3, 1 },
        { true, 5, 4, 2 },
        { true, 6, 5, 3 },
        { false, 7, 5, 0 },
    };
    for (const Step& step : steps) {
        step.right ? answerRight(session) : answerWrong(session);
        const SessionStatus status = session.status();
        EXPECT_EQ(status.answered, step.answered);
        EXPECT_EQ(status.right, step.rightSoFar);
        EXPECT_EQ(status.streak, step.streak);
        EXPECT_EQ(status.questionNumber, step.answered + 1);
    }
}

TEST_F(Session, EveryPlaceIsOverWhenAllItsPlacesAreFound)
{
    PracticeSettings settings = openStrings(SessionLength::endless());
    settings.exercise = Exercise::FindTheNote;
    settings.findMode = FindMode::EveryPlace;
    settings.scope = scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 4);
    const auto pool = questionPool(settings.exercise, settings.findMode, settings.scope);
    // Finds the pool index of F# so that the script can ask it first.
    std::size_t fSharp = 0;
    while (pool[fSharp].name.text() != "F#")
        ++fSharp;
    // F# up to the 4th fret: 1st string 2nd fret, 4th string 4th, 6th string 2nd.
    PracticeSession& session = start(settings, { fSharp });

    EXPECT_EQ(session.answer(Place { 1, 2 })->outcome, Outcome::Right);
    EXPECT_EQ(session.answer(Place { 1, 2 })->outcome, Outcome::AlreadyFound);
    EXPECT_EQ(session.answer(Place { 6, 2 })->outcome, Outcome::Right);
    EXPECT_EQ(session.found().size(), 2u);
    // Finding places does not answer the question. It is answered only once all three are found,
    // or on a wrong key.
    EXPECT_EQ(session.status().answered, 0) << "not over yet";
    EXPECT_EQ(session.current()->name.text(), "F#");

    const Verdict last = *session.answer(Place { 4, 4 });
    EXPECT_TRUE(last.questionDone);
    EXPECT_EQ(last.found, 3);
    EXPECT_EQ(session.status().answered, 1);
    EXPECT_EQ(session.status().right, 1);
    EXPECT_TRUE(session.found().empty()) << "the next question starts unfound";

    // A wrong key ends the question, however many places were found.
    answerRight(session);
    while (session.current()->name.text() != "F#")
        answerRight(session);
    session.answer(Place { 4, 4 });
    // Here the open 5th string is the wrong key: it ends the question with one of three found,
    // clears the found places and resets the streak.
    EXPECT_EQ(session.answer(Place { 5, 0 })->outcome, Outcome::Wrong);
    EXPECT_TRUE(session.found().empty());
    EXPECT_EQ(session.status().streak, 0);
    EXPECT_EQ(session.summary().missed.back().label, "every F#");
}

TEST_F(Session, AScopeWithoutPlacesEndsBeforeItsFirstQuestion)
{
    struct Case {
        Scope scope;
        ScopeProblem problem;
    };
    // No string chosen, a low fret above the high one, and naturals only where frets 2 to 2 on
    // strings 1 and 6 hold just F#: each leaves the pool empty.
    const Case cases[] = {
        { scopeOf({}, 0, 12), ScopeProblem::NoString },
        { scopeOf({ 2 }, 9, 3), ScopeProblem::BadFrets },
        { scopeOf({ 1, 6 }, 2, 2, true), ScopeProblem::NoNote },
    };
    for (Exercise exercise : kExercises) {
        for (const Case& c : cases) {
            PracticeSettings settings = openStrings(SessionLength::endless());
            settings.exercise = exercise;
            settings.scope = c.scope;
            PracticeSession& session = start(settings);
            EXPECT_EQ(session.problem(), c.problem);
            EXPECT_TRUE(session.ended());
            EXPECT_EQ(session.current(), nullptr);
            EXPECT_FALSE(session.answer(NoteName { 'F', Accidental::Sharp }).has_value());
            EXPECT_FALSE(session.answer(Place { 1, 2 }).has_value());
            // Showing a question that does not exist has no effect, and the chooser is never
            // asked.
            session.questionShown();
            EXPECT_EQ(session.status().questionNumber, 0);
            EXPECT_EQ(session.summary().total, 0);
            EXPECT_FALSE(session.summary().medianMs.has_value());
            EXPECT_TRUE(chooser_->lasts.empty());
        }
    }
}

TEST_F(Session, RefusesAnswersOfTheOtherKindAndTheHiddenKeys)
{
    PracticeSession& names = start(openStrings(SessionLength::endless()));
    EXPECT_FALSE(names.answer(Place { 1, 0 }).has_value());
    // A naming session takes neither places nor keys.
    EXPECT_FALSE(names.answerKey(keyIndexAt(1, 0)).has_value());

    PracticeSettings settings = openStrings(SessionLength::endless());
    settings.exercise = Exercise::ByEar;
    // The ear exercise answers by key. The script's index 0 is E4.
    PracticeSession& keys = start(settings, { 0 }); // E4, the open 1st string
    EXPECT_FALSE(keys.answer(NoteName { 'E', Accidental::Natural }).has_value());
    // Key indices that must be refused. None of them counts as answered.
    for (int hidden : { 0, 1, 100, -1 })
        EXPECT_FALSE(keys.answerKey(hidden).has_value()) << hidden;
    EXPECT_EQ(keys.status().answered, 0);

    // The 2nd string's 5th fret sounds E4 too, so it is right, and the verdict reports the key's
    // place.
    const auto verdict = keys.answerKey(keyIndexAt(2, 5));
    ASSERT_TRUE(verdict.has_value());
    EXPECT_EQ(verdict->outcome, Outcome::Right);
    EXPECT_EQ(verdict->chosenPlace, (Place { 2, 5 }));
}

TEST_F(Session, EveryExerciseTakesRightAndWrongAnswersInEveryEdgeScope)
{
    struct Drill {
        Exercise exercise;
        FindMode mode;
    };
    // Every exercise, with both find modes for FindTheNote, is run in each scope below.
    const Drill drills[] = { { Exercise::NameTheNote, FindMode::OnString },
        { Exercise::FindTheNote, FindMode::OnString },
        { Exercise::FindTheNote, FindMode::EveryPlace },
        { Exercise::ReadTheStave, FindMode::OnString },
        { Exercise::ReadTheTab, FindMode::OnString }, { Exercise::ByEar, FindMode::OnString } };
    const Scope scopes[] = {
        scopeOf({ 4 }, 0, 12),
        scopeOf({ 1, 2, 3, 4, 5, 6 }, 7, 7, false, false),
        scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0),
        scopeOf({ 1, 2, 3, 4, 5, 6 }, 12, 12),
        scopeOf({ 2, 3 }, 0, 12, true),
    };
    for (const Drill& drill : drills) {
        for (const Scope& scope : scopes) {
            SCOPED_TRACE(testing::Message()
                << exerciseTitle(drill.exercise) << ", strings from " << scope.strings[0]
                << ", frets " << scope.lowFret << "-" << scope.highFret);
            // Six questions, so the three rounds of right then wrong below end the session with 3
            // right.
            PracticeSettings settings { drill.exercise, drill.mode, scope,
                SessionLength::questionCount(6) };
            PracticeSession& session = start(settings);
            for (int n = 0; n < 3; ++n) {
                const Question question = *session.current();
                if (answerKind(drill.exercise) == AnswerKind::Name) {
                    // The other spelling is right too.
                    const NoteName other = noteName(question.name.pitchClass(), !scope.sharps);
                    EXPECT_EQ(session.answer(other)->outcome, Outcome::Right);
                } else {
                    EXPECT_EQ(answerRight(session).outcome, Outcome::Right);
                }
                EXPECT_EQ(answerWrong(session).outcome, Outcome::Wrong);
            }
            EXPECT_TRUE(session.ended());
            EXPECT_EQ(session.summary().right, 3);
        }
    }
}

} // namespace
} // namespace fretlark
