// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/PracticeSession.h"

#include "practice/PracticeText.h"

#include <algorithm>

namespace fretlark {

// The pool and the start time are fixed here for the whole session; the first question is asked at
// once unless the session has already ended, as with an empty pool.
PracticeSession::PracticeSession(
    PracticeSettings settings, std::unique_ptr<QuestionChooser> chooser, MonotonicClock clock)
    : settings_(settings)
    , chooser_(std::move(chooser))
    , clock_(std::move(clock))
    , problem_(scopeProblem(settings.scope))
    , pool_(questionPool(settings.exercise, settings.findMode, settings.scope))
    , startedAt_(clock_())
{
    if (!ended())
        askNext();
}

bool PracticeSession::ended() const
{
    if (stopped_ || pool_.empty())
        return true;
    // A Questions length counts finished questions; a Time length compares against the clock at
    // each call, so a session can end while a question is still open.
    switch (settings_.length.kind) {
    case SessionLength::Kind::Questions:
        return answered_ >= settings_.length.questions;
    case SessionLength::Kind::Time:
        return clock_() - startedAt_ >= settings_.length.milliseconds;
    case SessionLength::Kind::Endless:
        return false;
    }
    return false;
}

const Question* PracticeSession::current() const
{
    // Once the session has ended there is no current question, even though current_ still holds an
    // index.
    return current_ && !ended() ? &pool_[*current_] : nullptr;
}

void PracticeSession::questionShown()
{
    // Only the first call for each question restarts the timer, so the answer time runs from when
    // the question was shown rather than when it was chosen.
    if (shown_ || !current())
        return;
    shown_ = true;
    shownAt_ = clock_();
}

std::optional<Verdict> PracticeSession::answer(const NoteName& name)
{
    const Question* question = current();
    if (!question || answerKind(question->exercise) != AnswerKind::Name)
        return std::nullopt;
    return finishIfDone(judgeName(*question, name));
}

std::optional<Verdict> PracticeSession::answer(Place place)
{
    const Question* question = current();
    if (!question || answerKind(question->exercise) != AnswerKind::Key)
        return std::nullopt;
    // Places already found are passed in so that a repeat is judged against them, and each right
    // place joins them.
    Verdict verdict = judgePlace(*question, place, found_);
    if (verdict.outcome == Outcome::Right)
        found_.push_back(place);
    return finishIfDone(std::move(verdict));
}

std::optional<Verdict> PracticeSession::answerKey(int keyIndex)
{
    const std::optional<Place> place = placeOfKey(keyIndex);
    if (!place)
        return std::nullopt;
    return answer(*place);
}

std::optional<Verdict> PracticeSession::answerPitch(int midiNote)
{
    const Question* question = current();
    if (!question || answerKind(question->exercise) != AnswerKind::Key)
        return std::nullopt;
    Verdict verdict = judgePitch(*question, midiNote, found_);
    // On a question that asks for every place, a right pitch marks all the places heard at once.
    if (verdict.outcome == Outcome::Right && question->asksEveryPlace())
        found_.insert(found_.end(), verdict.heardPlaces.begin(), verdict.heardPlaces.end());
    return finishIfDone(std::move(verdict));
}

std::optional<Verdict> PracticeSession::finishIfDone(Verdict verdict)
{
    // A verdict that leaves the question open is returned without being timed or counted.
    if (!verdict.questionDone)
        return verdict;
    const std::size_t index = *current_;
    const bool right = verdict.outcome == Outcome::Right;
    const std::int64_t elapsed = clock_() - shownAt_;
    times_.add(elapsed);
    ++answered_;
    if (right) {
        ++right_;
        ++streak_;
    } else {
        streak_ = 0;
        // The missed list holds each question once, in the order it was first missed, while every
        // miss schedules a return; e.g. a miss on question 5 comes due at number 5 +
        // kComeBackAfter.
        if (std::find(missed_.begin(), missed_.end(), index) == missed_.end())
            missed_.push_back(index);
        returns_.push_back({ index, number_ + kComeBackAfter });
    }
    // The chooser is told before the next question is chosen, so that choice already weighs this
    // answer.
    chooser_->answered(index, right, elapsed);
    if (!ended())
        askNext();
    return verdict;
}

std::optional<std::size_t> PracticeSession::returnDue() const
{
    // A return is never the question just asked while kComeBackAfter is 2 or
    // more, as asking a question drops its return; the check keeps the rule
    // of no repeats whatever the gap.
    for (const Return& r : returns_)
        if (r.dueAt <= number_ && r.index != current_)
            return r.index;
    return std::nullopt;
}

void PracticeSession::askNext()
{
    // The number is raised first, so returnDue() compares each due number against the question
    // about to be asked.
    ++number_;
    const std::optional<std::size_t> due = returnDue();
    // A due return goes before the chooser, and the chooser is given current_ so the question just
    // asked is not picked again.
    const std::size_t index = due ? *due : chooser_->next(pool_, current_);
    // A question asked again before its turn has had its second chance.
    std::erase_if(returns_, [&](const Return& r) { return r.index == index; });
    current_ = index;
    found_.clear();
    shown_ = false;
    shownAt_ = clock_();
}

SessionStatus PracticeSession::status() const
{
    SessionStatus status;
    status.questionNumber = number_;
    status.answered = answered_;
    status.right = right_;
    status.streak = streak_;
    if (current())
        status.questionElapsed = clock_() - shownAt_;
    if (settings_.length.kind == SessionLength::Kind::Questions)
        status.questionCount = settings_.length.questions;
    if (settings_.length.kind == SessionLength::Kind::Time)
        status.remaining
            = std::max<std::int64_t>(0, settings_.length.milliseconds - (clock_() - startedAt_));
    return status;
}

SessionSummary PracticeSession::summary() const
{
    SessionSummary summary;
    summary.right = right_;
    summary.total = answered_;
    summary.medianMs = times_.median();
    summary.slowestMs = times_.slowest();
    for (std::size_t index : missed_)
        summary.missed.push_back({ pool_[index], questionLabel(pool_[index]) });
    return summary;
}

} // namespace fretlark
