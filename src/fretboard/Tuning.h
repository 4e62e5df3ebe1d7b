// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/KeyLayout.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fretlark {

// The pitches of the six open strings. A fret key is a place (a string and a
// fret); what it sounds is its open string's pitch plus its fret. The key
// indices keep the standard tuning's pitch numbering whatever the tuning.
class Tuning {
public:
    // A string may be tuned this many semitones either side of its standard pitch.
    static constexpr int kMaxShift = 5;

    Tuning(); // standard: E2 A2 D3 G3 B3 E4
    // Open-string MIDI notes, 1st string (thinnest) first; nothing when a
    // string lies more than kMaxShift semitones from its standard pitch.
    static std::optional<Tuning> fromOpenNotes(const std::array<int, kStringCount>& notes);
    // The text form, 6th string first: "D2 A2 D3 G3 B3 E4"; sharps or flats
    // both read ("Eb2", "D#2"). Nothing for anything else, or a string out of range.
    static std::optional<Tuning> fromText(std::string_view text);

    int openNote(int string) const; // string 1 to kStringCount
    int noteAt(int string, int fret) const { return openNote(string) + fret; }
    const std::array<int, kStringCount>& openNotes() const { return open_; }
    bool isStandard() const;

    // The text form, 6th string first. One text per set of pitches, for the
    // answers kept under it: flats when every string is tuned below its
    // standard pitch (Eb2 Ab2 Db3 Gb3 Bb3 Eb4), sharps otherwise.
    std::string text() const;
    // An open string's name without its octave, as shown beside the neck: "D", "F#".
    std::string openStringName(int string) const;

    bool operator==(const Tuning&) const = default;

private:
    std::array<int, kStringCount> open_; // [0] = 1st string
};

// The standard MIDI note of an open string: 64 (E4) for the 1st, 40 (E2) for the 6th.
int standardOpenNote(int string);

struct TuningPreset {
    std::string_view name;
    Tuning tuning;
};
// Standard first, then the common alternatives.
std::span<const TuningPreset> tuningPresets();
// The preset's name for a tuning, or "Custom".
std::string tuningName(const Tuning& tuning);

// What a fret key sounds under a tuning; the two hidden keys keep their
// standard pitch numbers (38 and 39), as the strike on key 0 relies on it.
int keyMidiNote(int index, const Tuning& tuning);
// The key that plays a pitch at its lowest fret (of two at one fret, the one on
// the thinner string), or kNoKey. Under the standard tuning it is the key whose
// index is the pitch number.
int firstPlaceOf(int midiNote, const Tuning& tuning);
bool isFirstPlace(int index, const Tuning& tuning);
// A fret key's caption under a tuning: a natural note's letter, "+" for the
// others; the hidden keys keep their index.
std::string keyCaption(int index, const Tuning& tuning);

} // namespace fretlark
