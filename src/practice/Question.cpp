// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/Question.h"

#include "fretboard/KeyLayout.h"

#include <algorithm>
#include <functional>

namespace fretlark {

namespace {

// The walk covers the whole neck, every string from 1 and every fret from 0, whatever the scope.
// Results come string by string, then fret by fret.
std::vector<Place> placesWhere(const std::function<bool(Place)>& wanted)
{
    std::vector<Place> places;
    for (int string = 1; string <= kStringCount; ++string)
        for (int fret = 0; fret < kFretCount; ++fret)
            if (wanted({ string, fret }))
                places.push_back({ string, fret });
    return places;
}

// The question is built around one representative place. Its name is that place's pitch class
// under the scope's tuning, spelt with the scope's sharps or flats.
Question questionAbout(Exercise exercise, FindMode findMode, const Scope& scope, Place place)
{
    Question question;
    question.exercise = exercise;
    question.findMode = findMode;
    question.place = place;
    question.sharps = scope.sharps;
    question.tuning = scope.tuning;
    const Tuning& tuning = scope.tuning;
    const int midi = place.midiNote(tuning);
    const int pitchClass = pitchClassOf(midi);
    question.name = noteName(pitchClass, scope.sharps);
    switch (exercise) {
    case Exercise::NameTheNote:
    case Exercise::ReadTheTab:
        question.rightPlaces = { place };
        break;
    case Exercise::FindTheNote:
        // On a string, the right places are that string's frets of the note across the whole neck,
        // not only the scope's frets. Every-place answers are limited to the scope.
        if (findMode == FindMode::OnString) {
            question.string = place.string;
            question.rightPlaces = placesWhere([&](Place p) {
                return p.string == place.string && pitchClassOf(p.midiNote(tuning)) == pitchClass;
            });
        } else {
            question.rightPlaces = placesWhere([&](Place p) {
                return scope.contains(p) && pitchClassOf(p.midiNote(tuning)) == pitchClass;
            });
        }
        break;
    case Exercise::ReadTheStave:
    case Exercise::ByEar:
        // Any string and fret sounding that exact pitch counts, even outside the scope.
        question.rightPlaces = placesWhere([&](Place p) { return p.midiNote(tuning) == midi; });
        break;
    }
    return question;
}

// Two places ask the same question when they share what the exercise asks
// about: the place itself, the string and pitch class, the pitch class, or the
// pitch.
bool sameQuestion(Exercise exercise, FindMode findMode, const Tuning& tuning, Place a, Place b)
{
    switch (exercise) {
    case Exercise::NameTheNote:
    case Exercise::ReadTheTab:
        return a == b;
    case Exercise::FindTheNote:
        // For every place the string is ignored, so only the pitch class has to match.
        return (findMode == FindMode::EveryPlace || a.string == b.string)
            && pitchClassOf(a.midiNote(tuning)) == pitchClassOf(b.midiNote(tuning));
    case Exercise::ReadTheStave:
    case Exercise::ByEar:
        return a.midiNote(tuning) == b.midiNote(tuning);
    }
    return false;
}

} // namespace

bool isRightName(const Question& question, const NoteName& name)
{
    // Pitch classes are compared, so a typed flat spelling is right for a sharp-named question of
    // the same pitch.
    return name.pitchClass() == question.name.pitchClass();
}

bool isRightPlace(const Question& question, Place place)
{
    return std::find(question.rightPlaces.begin(), question.rightPlaces.end(), place)
        != question.rightPlaces.end();
}

// Each place in scope is kept only if no earlier kept place asks the same question. The
// representative of each question is therefore its first place by string and fret, and the pool
// follows that order. The search is quadratic in the number of places. An empty scope gives an
// empty pool.
std::vector<Question> questionPool(Exercise exercise, FindMode findMode, const Scope& scope)
{
    std::vector<Place> firsts;
    for (Place place : placesInScope(scope)) {
        const bool seen = std::any_of(firsts.begin(), firsts.end(), [&](Place first) {
            return sameQuestion(exercise, findMode, scope.tuning, first, place);
        });
        if (!seen)
            firsts.push_back(place);
    }
    std::vector<Question> pool;
    // Questions are built only after deduplication, so each one is computed once.
    for (Place place : firsts)
        pool.push_back(questionAbout(exercise, findMode, scope, place));
    return pool;
}

} // namespace fretlark
