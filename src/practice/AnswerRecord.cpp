// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/AnswerRecord.h"

#include "practice/NoteName.h"
#include "practice/Question.h"

namespace fretlark {

namespace {

// A place's part of a key, string then fret: string 3, fret 5 gives "s3f5", so each place has
// exactly one text.
std::string placeKey(Place place)
{
    return "s" + std::to_string(place.string) + "f" + std::to_string(place.fret);
}

// Taken from the pitch class and not the spelling, so F# and Gb both give "pc6" and count as one
// question.
std::string pitchClassKey(const Question& question)
{
    return "pc" + std::to_string(question.name.pitchClass());
}

} // namespace

std::string answerTuning(const Question& question) { return question.tuning.text(); }

// The vector is taken by value and filtered in place; the kept answers stay in their given order.
std::vector<AnswerRecord> answersUnder(std::vector<AnswerRecord> answers, std::string_view tuning)
{
    std::erase_if(answers, [&](const AnswerRecord& answer) { return answer.tuning != tuning; });
    return answers;
}

std::string questionKey(const Question& question)
{
    switch (question.exercise) {
    case Exercise::NameTheNote:
        return "name " + placeKey(question.place);
    case Exercise::ReadTheTab:
        return "tab " + placeKey(question.place);
    case Exercise::FindTheNote:
        // Finding on every place and finding on one string are separate questions, and only the
        // second names its string.
        if (question.findMode == FindMode::EveryPlace)
            return "find-all " + pitchClassKey(question);
        return "find-string s" + std::to_string(question.string) + " " + pitchClassKey(question);
    case Exercise::ReadTheStave:
        return "stave m" + std::to_string(question.midiNote());
    case Exercise::ByEar:
        return "ear m" + std::to_string(question.midiNote());
    }
    // An exercise outside the switch gets an empty key, which AdaptiveChooser::fold() skips.
    return {};
}

} // namespace fretlark
