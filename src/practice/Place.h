// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <optional>

namespace fretlark {

class Tuning;

// A place on the neck as the learner sees it: a string and a fret. Questions
// and answers speak of places; the fret keys' indices stay with the fretboard.
struct Place {
    int string = 1; // 1 (thinnest) to kStringCount
    int fret = 0; // 0 (open) to 12

    int keyIndex() const; // the fret key there (keyIndexAt)
    int midiNote() const; // what it sounds in standard tuning
    int midiNote(const Tuning& tuning) const; // what it sounds under a tuning

    auto operator<=>(const Place&) const = default;
};

// The place of a fret key, or nothing for the two hidden keys and for an index
// no key has.
std::optional<Place> placeOfKey(int index);

} // namespace fretlark
