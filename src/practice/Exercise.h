// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace fretlark {

// The kinds of question a practice session asks.
enum class Exercise {
    NameTheNote, // a key is marked; the learner types its name
    FindTheNote, // a name is asked; the learner clicks its place(s)
    ReadTheStave, // a note is written on the stave; the learner clicks a key of that pitch
    ReadTheTab, // the tab shows a place; the learner types its name
    ByEar, // a note sounds; the learner clicks a key of that pitch
};

inline constexpr std::array kExercises = { Exercise::NameTheNote, Exercise::FindTheNote,
    Exercise::ReadTheStave, Exercise::ReadTheTab, Exercise::ByEar };

// Where FindTheNote looks: on one string, or every place in the scope.
enum class FindMode { OnString, EveryPlace };

// What the learner answers with.
enum class AnswerKind { Name, Key };

AnswerKind answerKind(Exercise exercise);

// The exercise's title for the window's list, e.g. "Name the note".
std::string_view exerciseTitle(Exercise exercise);

} // namespace fretlark
