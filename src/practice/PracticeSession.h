// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/AnswerTimes.h"
#include "practice/Exercise.h"
#include "practice/MonotonicClock.h"
#include "practice/QuestionChoice.h"
#include "practice/QuestionChooser.h"
#include "practice/Scope.h"
#include "practice/SessionLength.h"
#include "practice/Verdict.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fretlark {

struct PracticeSettings {
    Exercise exercise = Exercise::NameTheNote;
    FindMode findMode = FindMode::OnString; // FindTheNote only
    Scope scope;
    SessionLength length;
    // For the window, which makes the session's chooser; the session itself
    // asks whichever chooser it is given.
    QuestionChoice choice = QuestionChoice::Adaptive;
};

// Where a session stands, for the window's status line.
struct SessionStatus {
    int questionNumber = 0; // n, the question being asked, from 1
    std::optional<int> questionCount; // N, only for a session of so many questions
    int answered = 0; // questions over
    int right = 0;
    int streak = 0; // questions answered right in a row, ending with the last one
    std::int64_t questionElapsed = 0; // ms since the current question was shown
    std::optional<std::int64_t> remaining; // ms left, only for a timed session
};

struct MissedQuestion {
    Question question;
    std::string label; // questionLabel()
};

struct SessionSummary {
    int right = 0;
    int total = 0; // questions over
    std::optional<std::int64_t> medianMs; // answer times; nothing before the first answer
    std::optional<std::int64_t> slowestMs;
    std::vector<MissedQuestion> missed; // each once, in the order first missed
};

// A run of questions of one exercise in one scope.
//
// A question is over at its first wrong answer, or once it is answered: for
// every place, when the last of its places is found. Then the next question is
// current at once; the window shows the verdict, then the question, and calls
// questionShown(). A question answered wrongly comes back as the third
// question after it (later if it would follow itself), unless it is asked
// again before that or the session ends. No question comes twice in a row
// while the scope holds another.
//
// Answer times run on the given clock from questionShown() (from the moment
// the question became current when it is not called) to the answer that ends
// the question.
class PracticeSession {
public:
    // Questions answered wrongly come back this many questions later.
    static constexpr int kComeBackAfter = 3;

    // A scope with a problem gives a session that has ended before its first
    // question; problem() says why.
    PracticeSession(
        PracticeSettings settings, std::unique_ptr<QuestionChooser> chooser, MonotonicClock clock);

    ScopeProblem problem() const { return problem_; }
    const PracticeSettings& settings() const { return settings_; }
    // Past the number of questions or the time, or stopped.
    bool ended() const;
    // The question being asked; nullptr once the session has ended.
    const Question* current() const;
    // Every place: the places found so far of the current question.
    std::span<const Place> found() const { return found_; }

    // The window shows the current question now; later calls for the same
    // question (a repaint) leave its start alone.
    void questionShown();
    // A typed name, for the name exercises, or a clicked key, for the others.
    // Nothing when the session has ended, the answer is of the other kind, or
    // the key is one of the hidden ones.
    std::optional<Verdict> answer(const NoteName& name);
    std::optional<Verdict> answer(Place place);
    std::optional<Verdict> answerKey(int keyIndex);
    // The learner ends the session.
    void stop() { stopped_ = true; }

    SessionStatus status() const;
    SessionSummary summary() const;

private:
    struct Return {
        std::size_t index;
        int dueAt; // question number
    };

    std::optional<Verdict> finishIfDone(Verdict verdict);
    void askNext();
    std::optional<std::size_t> returnDue() const;

    PracticeSettings settings_;
    std::unique_ptr<QuestionChooser> chooser_;
    MonotonicClock clock_;
    ScopeProblem problem_;
    std::vector<Question> pool_;
    std::int64_t startedAt_;
    bool stopped_ = false;

    std::optional<std::size_t> current_; // index into pool_
    int number_ = 0;
    std::int64_t shownAt_ = 0;
    bool shown_ = false;
    std::vector<Place> found_;

    int answered_ = 0;
    int right_ = 0;
    int streak_ = 0;
    AnswerTimes times_;
    std::vector<std::size_t> missed_;
    std::vector<Return> returns_;
};

} // namespace fretlark
