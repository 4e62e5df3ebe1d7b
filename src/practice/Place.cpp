// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/Place.h"

#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"

namespace fretlark {

int Place::keyIndex() const { return keyIndexAt(string, fret); }

// The standard-tuning pitch comes from the fret key at this place, not from a Tuning.
int Place::midiNote() const { return fretlark::midiNote(keyIndex()); }

int Place::midiNote(const Tuning& tuning) const { return tuning.noteAt(string, fret); }

std::optional<Place> placeOfKey(int index)
{
    const FretKey* key = findFretKey(index);
    // A missing key and a key whose string is 0 both give nothing, since neither has a place on
    // the neck.
    if (!key || key->string == 0)
        return std::nullopt;
    return Place { key->string, key->fret };
}

} // namespace fretlark
