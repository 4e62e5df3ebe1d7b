// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/Scope.h"

#include "practice/NoteName.h"

namespace fretlark {

namespace {

// Frets run from 0 to kFretCount - 1.
constexpr int kHighestFret = kFretCount - 1;

bool fretsValid(const Scope& scope)
{
    // lowFret may equal highFret, which gives a single fret.
    return scope.lowFret >= 0 && scope.lowFret <= scope.highFret && scope.highFret <= kHighestFret;
}

} // namespace

bool Scope::hasString(int string) const
{
    // strings[0] is the 1st string. The range test comes first, so an out-of-range string gives
    // false without reading outside the array.
    return string >= 1 && string <= kStringCount && strings[string - 1];
}

bool Scope::contains(Place place) const
{
    // The absolute fret bounds are checked again here, so a scope whose frets are invalid still
    // contains nothing off the neck. Naturals are judged under the scope's tuning.
    return hasString(place.string) && place.fret >= lowFret && place.fret <= highFret
        && place.fret >= 0 && place.fret <= kHighestFret
        && (!naturalsOnly || isNatural(pitchClassOf(place.midiNote(tuning))));
}

ScopeProblem scopeProblem(const Scope& scope)
{
    // Only the first problem is reported: strings first, then frets, then an empty set of places.
    bool anyString = false;
    for (bool chosen : scope.strings)
        anyString = anyString || chosen;
    if (!anyString)
        return ScopeProblem::NoString;
    if (!fretsValid(scope))
        return ScopeProblem::BadFrets;
    // An empty set arises, for example, when naturalsOnly leaves no natural on the chosen strings
    // and frets.
    return placesInScope(scope).empty() ? ScopeProblem::NoNote : ScopeProblem::None;
}

std::string_view scopeProblemText(ScopeProblem problem)
{
    switch (problem) {
    case ScopeProblem::None:
        return {};
    case ScopeProblem::NoString:
        return "Choose at least one string.";
    case ScopeProblem::BadFrets:
        return "Choose frets from 0 to 12, the lowest first.";
    case ScopeProblem::NoNote:
        return "These strings and frets hold no natural note: choose more frets or all notes.";
    }
    return {};
}

std::vector<Place> placesInScope(const Scope& scope)
{
    std::vector<Place> places;
    // Invalid frets give no places, and the loop below never runs outside the neck.
    if (!fretsValid(scope))
        return places;
    // This string-then-fret order is the one questionPool keeps.
    for (int string = 1; string <= kStringCount; ++string)
        for (int fret = scope.lowFret; fret <= scope.highFret; ++fret)
            if (scope.contains({ string, fret }))
                places.push_back({ string, fret });
    return places;
}

} // namespace fretlark
