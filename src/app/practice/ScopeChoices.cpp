// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/ScopeChoices.h"

#include "fretboard/AccessibleText.h"
#include "fretboard/Tuning.h"
#include "practice/NoteName.h"
#include "practice/Place.h"

namespace fretlark {

// Moves only the lowest fret, and pulls the highest up when needed. With lowFret 3 and highFret 5,
// a fret of 7 gives 7 to 7, while a fret of 4 gives 4 to 5.
Scope withLowestFret(Scope scope, int fret)
{
    scope.lowFret = fret;
    if (scope.highFret < fret)
        scope.highFret = fret;
    return scope;
}

// Mirrors withLowestFret. With lowFret 3 and highFret 5, a fret of 1 gives 1 to 1.
Scope withHighestFret(Scope scope, int fret)
{
    scope.highFret = fret;
    if (scope.lowFret > fret)
        scope.lowFret = fret;
    return scope;
}

// Uses a default-constructed Tuning.
std::string stringChoiceText(int string) { return stringChoiceText(string, Tuning()); }

std::string stringChoiceText(int string, const Tuning& tuning)
{
    // The open note is fret 0 of that string, so the label follows the tuning passed in.
    const int open = Place { string, 0 }.midiNote(tuning);
    return "&" + stringName(string) + " (" + noteName(pitchClassOf(open), true).text() + ")";
}

// The "&" marks the mnemonic letter in a menu entry.
std::string fretChoiceText(int fret)
{
    // Single digits carry their own mnemonic; 10 to 12 are reached with the arrows.
    if (fret == 0)
        return "&0 (open)";
    return fret < 10 ? "&" + std::to_string(fret) : std::to_string(fret);
}

std::vector<LengthChoice> lengthChoices()
{
    // Mnemonics chosen so that no two of the list share one.
    return {
        { "1&0 questions", SessionLength::questionCount(10) },
        { "&20 questions", SessionLength::questionCount(20) },
        { "&50 questions", SessionLength::questionCount(50) },
        { "&1 minute", SessionLength::minutes(1) },
        { "&3 minutes", SessionLength::minutes(3) },
        { "5 &minutes", SessionLength::minutes(5) },
        { "&Without end", SessionLength::endless() },
    };
}

// Each kind compares only the field it uses, so a stale count or time in another kind's field
// never makes two lengths differ. Endless compares its kind alone.
bool sameLength(const SessionLength& a, const SessionLength& b)
{
    switch (a.kind) {
    case SessionLength::Kind::Questions:
        return b.kind == a.kind && b.questions == a.questions;
    case SessionLength::Kind::Time:
        return b.kind == a.kind && b.milliseconds == a.milliseconds;
    case SessionLength::Kind::Endless:
        break;
    }
    return b.kind == a.kind;
}

} // namespace fretlark
