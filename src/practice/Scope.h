// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"
#include "practice/Place.h"

#include <array>
#include <string_view>
#include <vector>

namespace fretlark {

// The strings and frets a session asks about, and how its names are spelt.
struct Scope {
    std::array<bool, kStringCount> strings { true, true, true, true, true, true }; // [0] = 1st
    int lowFret = 0; // lowest fret asked, 0 (open) to 12
    int highFret = 12; // highest, not below lowFret
    bool naturalsOnly = false;
    bool sharps = true; // names are shown as sharps, else as flats
    // The neck's tuning while the session runs: which note each place is. Not
    // a choice of the Practice menu; the session takes the neck's.
    Tuning tuning;

    bool hasString(int string) const;
    bool contains(Place place) const;
};

// Why a scope gives no question.
enum class ScopeProblem {
    None,
    NoString, // no string chosen
    BadFrets, // the frets are outside 0 to 12 or run backwards
    NoNote, // the strings and frets hold no note of the kind chosen
};

ScopeProblem scopeProblem(const Scope& scope);
// A sentence for the window; empty for ScopeProblem::None.
std::string_view scopeProblemText(ScopeProblem problem);

// Every place in the scope, by string (1st first), then by fret.
std::vector<Place> placesInScope(const Scope& scope);

} // namespace fretlark
