// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/VerdictRecord.h"

namespace fretlark {

// Builds the stored answer from a question and its verdict. Only Outcome::Right is stored as
// right, so Wrong and AlreadyFound are both kept as wrong. givenPlace copies the verdict's
// chosenPlace, which may be empty.
AnswerRecord verdictRecord(const Question& question, const Verdict& verdict, std::int64_t answerMs,
    std::int64_t answeredAtMs)
{
    AnswerRecord record;
    record.answeredAtMs = answeredAtMs;
    record.exercise = question.exercise;
    // Only FindTheNote looks in two ways; the others keep the default.
    record.findMode
        = question.exercise == Exercise::FindTheNote ? question.findMode : FindMode::OnString;
    record.tuning = answerTuning(question);
    record.questionKey = questionKey(question);
    record.place = question.place;
    record.midiNote = question.midiNote();
    record.asked = question.name.text();
    record.given = verdict.chosenName.text();
    record.givenPlace = verdict.chosenPlace;
    record.right = verdict.outcome == Outcome::Right;
    record.answerMs = answerMs;
    return record;
}

} // namespace fretlark
