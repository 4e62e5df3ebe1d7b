// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Scope.h"
#include "practice/SessionLength.h"

#include <string>
#include <vector>

namespace fretlark {

class Tuning;

// The choices the Practice menu offers for a scope and a session length, and
// what choosing one does to the rest.

// A lowest fret above the highest takes the highest along, and a highest
// below the lowest the lowest: the range never runs backwards.
Scope withLowestFret(Scope scope, int fret);
Scope withHighestFret(Scope scope, int fret);

// "&1st string (E)": the string and the note it sounds open.
std::string stringChoiceText(int string);
// The same under a tuning: the string's open note as tuned.
std::string stringChoiceText(int string, const Tuning& tuning);
// "&0 (open)", "&5", "12".
std::string fretChoiceText(int fret);

struct LengthChoice {
    std::string text; // "1&0 questions"
    SessionLength length;
};
// The lengths in the menu's order: the question counts, the times, without end.
std::vector<LengthChoice> lengthChoices();
bool sameLength(const SessionLength& a, const SessionLength& b);

} // namespace fretlark
