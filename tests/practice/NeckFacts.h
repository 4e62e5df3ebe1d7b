// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Facts of the guitar worked out here from standard tuning and the names of the
// twelve notes, not read from the program's tables, so that the tests check
// the program against the instrument.

#include "practice/Place.h"
#include "practice/Scope.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace fretlark::neck {

// Open strings in standard tuning, 1st to 6th: E4 B3 G3 D3 A2 E2 (MIDI 60 = C4).
inline int openString(int string)
{
    constexpr int kOpen[] = { 64, 59, 55, 50, 45, 40 };
    return kOpen[string - 1];
}

inline int pitchAt(Place place) { return openString(place.string) + place.fret; }
inline int classAt(Place place) { return pitchAt(place) % 12; }

inline const std::array<std::string, 12> kSharpNames
    = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
inline const std::array<std::string, 12> kFlatNames
    = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };

inline bool naturalClass(int pitchClass) { return kSharpNames[pitchClass].size() == 1; }

// Every place of the neck: six strings, open to the 12th fret.
inline std::vector<Place> everyPlace()
{
    std::vector<Place> places;
    for (int string = 1; string <= 6; ++string)
        for (int fret = 0; fret <= 12; ++fret)
            places.push_back({ string, fret });
    return places;
}

inline bool inScope(const Scope& scope, Place place)
{
    return scope.strings[place.string - 1] && place.fret >= scope.lowFret
        && place.fret <= scope.highFret && (!scope.naturalsOnly || naturalClass(classAt(place)));
}

inline Scope scopeOf(std::initializer_list<int> strings, int low, int high, bool naturals = false,
    bool sharps = true)
{
    Scope scope;
    scope.strings = {};
    for (int string : strings)
        scope.strings[string - 1] = true;
    scope.lowFret = low;
    scope.highFret = high;
    scope.naturalsOnly = naturals;
    scope.sharps = sharps;
    return scope;
}

} // namespace fretlark::neck
