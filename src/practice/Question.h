// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Exercise.h"
#include "practice/NoteName.h"
#include "practice/Place.h"
#include "practice/Scope.h"

#include <vector>

namespace fretlark {

// One question, with everything needed to show it and to judge an answer.
struct Question {
    Exercise exercise = Exercise::NameTheNote;
    FindMode findMode = FindMode::OnString; // FindTheNote only
    // The key the window marks, shows on the tab or the stave, or sounds; for
    // FindTheNote the first right place in the scope (not shown).
    Place place;
    int string = 0; // FindTheNote on a string: the string asked; otherwise 0
    NoteName name; // the note, in the scope's spelling
    bool sharps = true; // the scope's spelling, for the words about other notes
    // Every key that answers it: the place itself for the name exercises; for
    // FindTheNote on a string that string's places of the note, at any fret;
    // for every place, the scope's places of the note; for the stave and by ear
    // the places of that exact pitch on any string and fret.
    std::vector<Place> rightPlaces;
    // The tuning the question was asked under: what its places sound.
    Tuning tuning;

    int midiNote() const { return place.midiNote(tuning); }
    // The stave and by ear want the pitch at its octave; the others a pitch class.
    bool asksExactPitch() const
    {
        return exercise == Exercise::ReadTheStave || exercise == Exercise::ByEar;
    }
    bool asksEveryPlace() const
    {
        return exercise == Exercise::FindTheNote && findMode == FindMode::EveryPlace;
    }
    bool operator==(const Question&) const = default;
};

// Whether a typed name answers a question: any spelling of its pitch class.
bool isRightName(const Question& question, const NoteName& name);
// Whether a clicked place answers a question (see rightPlaces).
bool isRightPlace(const Question& question, Place place);

// All the distinct questions of an exercise in a scope, in a fixed order:
// a question per place for the name exercises, per string and pitch class for
// FindTheNote on a string, per pitch class for every place, and per pitch for
// the stave and by ear. Empty for a scope with a problem.
std::vector<Question> questionPool(Exercise exercise, FindMode findMode, const Scope& scope);

} // namespace fretlark
