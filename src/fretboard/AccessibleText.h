// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/StaveTable.h"

#include <string>
#include <string_view>

namespace fretlark {

class Tuning;

// What a screen reader says for the fretboard's controls: the words for what a
// sighted user reads off the keys, the note letter, the tab and the stave.

// "1st string" to "6th string".
std::string stringName(int string);

// A fret key's name: its string, its fret and its note, e.g. "1st string,
// fret 5, A" or "6th string, open, E"; a key captioned "+" names both
// spellings, "5th string, fret 1, A sharp or B flat". Empty for the two hidden
// keys, which have no string.
std::string keyAccessibleName(int index);
// The same under a tuning: the string and fret stay, the note follows the tuning.
std::string keyAccessibleName(int index, const Tuning& tuning);

// A note letter as spoken: "C#" is "C sharp", "Db" is "D flat".
std::string spokenNoteName(std::string_view letter);

// Where the tab puts a key: "2nd string, fret 5", "6th string, open". Empty
// for a key without a place on the tab.
std::string tabAccessibleDescription(int index);

// The crotchet the stave shows for a row, as written (an octave above the
// sounding note): "crotchet G flat 3, 2 ledger lines below the stave".
std::string staveAccessibleDescription(const StaveRow& row);

} // namespace fretlark
