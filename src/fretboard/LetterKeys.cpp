// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/LetterKeys.h"

#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"

namespace fretlark {

namespace {

struct LetterKey {
    int keyCode;
    int index;
};
// Searched in this order; the first match wins.
constexpr LetterKey kLetterKeys[] = {
    { 69, 26 }, // E: E4, 1st string open
    { 70, 27 }, // F: F4, 1st string fret 1
    { 71, 29 }, // G: G4, 1st string fret 3
    { 65, 19 }, // A: A3, 3rd string fret 2
    { 66, 21 }, // B: B3, 2nd string open
    { 67, 22 }, // C: C4, 2nd string fret 1
    { 68, 24 }, // D: D4, 2nd string fret 3
};

} // namespace

int letterKeyIndex(int keyCode)
{
    for (const LetterKey& letter : kLetterKeys)
        if (letter.keyCode == keyCode)
            return letter.index;
    return kNoKey;
}

int letterKeyIndex(int keyCode, const Tuning& tuning)
{
    const int standardKey = letterKeyIndex(keyCode);
    if (standardKey == kNoKey || tuning.isStandard())
        return standardKey;
    return firstPlaceOf(midiNote(standardKey), tuning);
}

} // namespace fretlark
