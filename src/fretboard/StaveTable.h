// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace fretlark {

class Tuning;

// How a row of the note table applies: to both spellings, or to one of them.
enum class Spelling { Both, Sharps, Flats };

// What one hovered pitch writes to the note letter and the stave. Positions are
// in twips in the stave picture's coordinates (see StaveGeometry.h).
struct StaveRow {
    int pitch; // pitch number: the MIDI note less 38 (the key index modulo 100 in standard tuning)
    int midiNote; // what sounds; the stave shows it an octave higher
    Spelling mode;
    std::string_view letter; // the big note letter
    std::string_view accidental; // "#", "b" or empty
    std::string_view position; // written line or space, e.g. "C4"
    int headTop; // note head
    int stemY1, stemY2; // stem, from just above the head's centre
    // Where the accidental sign goes; empty where the sign keeps its last place.
    std::optional<int> accidentalTop;
    int aboveMaskTop; // mask over the ledger lines above the stave
    int belowMaskTop; // mask over the ledger lines below the stave
    // Ledger lines wanted beyond the picture's three on either side: above the
    // stave when positive, below when negative (see StaveGeometry.h).
    int extraLedgers;
};

// Every row, by rising pitch; a pitch spelt two ways has its sharps row first.
std::span<const StaveRow> staveRows();

// The row a pitch shows in the chosen spelling, or nullptr for a pitch no fret
// key plays in standard tuning (the two hidden keys, pitches 0 and 1).
const StaveRow* staveRow(int pitchNumber, bool sharps);
// The row of a sounding MIDI note, from B1 to A5 (every pitch a fret key plays
// under any tuning), or nullptr outside them.
const StaveRow* staveRowForNote(int midiNote, bool sharps);

// The short lessons put into the help label when an A or a C is hovered.
inline constexpr std::string_view kAMinorHelpText
    = "If you start on A and just use the A,B,C,D,E,F,G notes (no sharps or flats), you are "
      "playing a melody in A minor.";
inline constexpr std::string_view kCMajorHelpText
    = "The note of C has a Major scale linked to it using just the notes C,D,E,F,G,A,B  "
      "C,D,E...with no sharps or flats. This is a scale often used for melodies (ie only use "
      "these notes)";

// The text a hover of this key puts into the help label, or nothing when the
// label keeps its text. Only the keys below 100 give a lesson, so that a text
// stays while the same note is played higher up the neck.
std::optional<std::string_view> helpTextFor(int index);
// The same under a tuning: an A or a C at the first place of its pitch.
std::optional<std::string_view> helpTextFor(int index, const Tuning& tuning);

} // namespace fretlark
