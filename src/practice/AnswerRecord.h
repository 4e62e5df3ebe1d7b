// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Exercise.h"
#include "practice/Place.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fretlark {

struct Question;

// The open strings of the standard tuning, 6th string first, as kept with
// each answer: a place on the neck is another note under another tuning.
inline constexpr std::string_view kStandardTuningName = "E2 A2 D3 G3 B3 E4";

// One answer as it is kept: what was asked, what was given, and how fast;
// enough to show progress back and to weigh the next question.
struct AnswerRecord {
    std::int64_t answeredAtMs = 0; // wall clock: ms since 1970-01-01 UTC
    Exercise exercise = Exercise::NameTheNote;
    FindMode findMode = FindMode::OnString; // FindTheNote only
    std::string tuning { kStandardTuningName };
    std::string questionKey; // questionKey(): the same question in every session
    Place place; // the question's place: the key marked, or the first right place
    int midiNote = 0; // the pitch asked: that place's
    std::string asked; // the note asked as it was shown: "F#", "Bb"
    std::string given; // the name typed, or the clicked key's name: "G"
    std::optional<Place> givenPlace; // the clicked key, for a key answer
    bool right = false;
    std::int64_t answerMs = 0;

    bool operator==(const AnswerRecord&) const = default;
};

// A name for a question that is the same in every session and spelling:
// the exercise's direction and the place or pitch it asks.
//   "name s3f5", "tab s3f5"         a place (string 3, fret 5)
//   "find-string s3 pc6"           a pitch class (0 = C) on a string
//   "find-all pc6"                 a pitch class on every place
//   "stave m64", "ear m64"         a pitch (MIDI note)
std::string questionKey(const Question& question);

// The tuning an answer to the question is kept under (AnswerRecord::tuning):
// its text form, kStandardTuningName in standard tuning. The same place is
// another note, and so another question, under another tuning.
std::string answerTuning(const Question& question);

// The kept answers given under one tuning (its text form), in their order:
// what a chooser or a progress view of that tuning may look at.
std::vector<AnswerRecord> answersUnder(std::vector<AnswerRecord> answers, std::string_view tuning);

} // namespace fretlark
