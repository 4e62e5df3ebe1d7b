// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A practice session on a clock the test sets and a chooser that follows a
// script, with helpers that answer the current question rightly or wrongly.

#include "NeckFacts.h"
#include "practice/PracticeSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace fretlark {

// Returns the scripted indices in turn, then the one after the last question.
class ScriptedChooser : public QuestionChooser {
public:
    struct Answer {
        std::size_t index;
        bool right;
        std::int64_t milliseconds;
        bool operator==(const Answer&) const = default;
    };

    explicit ScriptedChooser(std::vector<std::size_t> script)
        : script_(std::move(script))
    {
    }

    std::size_t next(std::span<const Question> pool, std::optional<std::size_t> last) override
    {
        lasts.push_back(last);
        if (lasts.size() <= script_.size())
            return script_[lasts.size() - 1];
        return last ? (*last + 1) % pool.size() : 0;
    }

    void answered(std::size_t index, bool right, std::int64_t milliseconds) override
    {
        answers.push_back({ index, right, milliseconds });
    }

    std::vector<std::optional<std::size_t>> lasts; // one per call of next()
    std::vector<Answer> answers;

private:
    std::vector<std::size_t> script_;
};

class SessionRig : public ::testing::Test {
protected:
    // Name the note on the six open strings: question i is the open (i+1)th string.
    static PracticeSettings openStrings(SessionLength length)
    {
        PracticeSettings settings;
        settings.exercise = Exercise::NameTheNote;
        settings.scope = neck::scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0);
        settings.length = length;
        return settings;
    }

    PracticeSession& start(PracticeSettings settings, std::vector<std::size_t> script = {})
    {
        auto chooser = std::make_unique<ScriptedChooser>(std::move(script));
        chooser_ = chooser.get();
        session_.emplace(settings, std::move(chooser), [this] { return now_; });
        return *session_;
    }

    std::int64_t now_ = 5000; // ms
    ScriptedChooser* chooser_ = nullptr;
    std::optional<PracticeSession> session_;
};

// Answers the current question rightly: its name, or each of its places until
// it is over.
inline Verdict answerRight(PracticeSession& session)
{
    const Question question = *session.current();
    if (answerKind(question.exercise) == AnswerKind::Name)
        return *session.answer(question.name);
    std::optional<Verdict> verdict;
    for (Place place : question.rightPlaces) {
        verdict = session.answer(place);
        if (verdict->questionDone)
            break;
    }
    return *verdict;
}

// Answers the current question with a name a semitone off, or a place of
// another note.
inline Verdict answerWrong(PracticeSession& session)
{
    const Question question = *session.current();
    if (answerKind(question.exercise) == AnswerKind::Name)
        return *session.answer(noteName((question.name.pitchClass() + 1) % 12, true));
    for (Place place : neck::everyPlace())
        if (neck::classAt(place) != question.name.pitchClass())
            return *session.answer(place);
    ADD_FAILURE() << "no wrong place";
    return {};
}

} // namespace fretlark
