// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace fretlark {

enum class Accidental { Natural, Sharp, Flat };

// A note's name without its octave: a letter and at most one sharp or flat.
// Any letter takes either sign, so E#, Fb, B# and Cb are names too; each
// names the pitch class it sounds (E# is F), and an answer is judged by that
// pitch class alone. The program itself only ever spells with the five
// sharps or the five flats of the note table.
struct NoteName {
    char letter = 'C'; // 'A' to 'G'
    Accidental accidental = Accidental::Natural;

    int pitchClass() const; // 0 (C) to 11 (B)
    std::string text() const; // "F#", "Gb", "E"
    std::string spoken() const; // "F sharp", "G flat", "E"

    bool operator==(const NoteName&) const = default;
};

int pitchClassOf(int midiNote); // 0 (C) to 11 (B)
bool isNatural(int pitchClass);

// A pitch class as the program spells it: a natural as its letter, the others
// as sharps or as flats.
NoteName noteName(int pitchClass, bool sharps);

// The octave a guitar's note is written in: guitar music is written an octave
// above where it sounds, as the stave shows it, so the open 6th string (MIDI
// 40, E2) is written E3.
int writtenOctave(int midiNote);

// A pitch with its written octave: "F#4", "Gb4"; spoken "F sharp 4".
std::string pitchText(int midiNote, bool sharps);
std::string pitchSpoken(int midiNote, bool sharps);

} // namespace fretlark
