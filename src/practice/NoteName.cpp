// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/NoteName.h"

#include "fretboard/AccessibleText.h"

#include <string_view>

namespace fretlark {

namespace {

// Semitones above C of the natural notes.
int naturalPitchClass(char letter)
{
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    default:
        return 11;
    }
}

constexpr std::string_view kSharpLetters = "CCDDEFFGGAAB";
constexpr std::string_view kFlatLetters = "CDDEEFGGAABB";

} // namespace

int NoteName::pitchClass() const
{
    const int shift = accidental == Accidental::Sharp ? 1 : accidental == Accidental::Flat ? -1 : 0;
    return (naturalPitchClass(letter) + shift + 12) % 12;
}

std::string NoteName::text() const
{
    std::string text(1, letter);
    if (accidental == Accidental::Sharp)
        text += '#';
    else if (accidental == Accidental::Flat)
        text += 'b';
    return text;
}

std::string NoteName::spoken() const { return spokenNoteName(text()); }

int pitchClassOf(int midiNote) { return midiNote % 12; }

bool isNatural(int pitchClass) { return kSharpLetters[pitchClass] == kFlatLetters[pitchClass]; }

NoteName noteName(int pitchClass, bool sharps)
{
    if (isNatural(pitchClass))
        return { kSharpLetters[pitchClass], Accidental::Natural };
    if (sharps)
        return { kSharpLetters[pitchClass], Accidental::Sharp };
    return { kFlatLetters[pitchClass], Accidental::Flat };
}

// MIDI 60 sounds C4; a note is written an octave higher, so in octave midi / 12.
// The spellings used never cross an octave's edge (no B# or Cb).
int writtenOctave(int midiNote) { return midiNote / 12; }

std::string pitchText(int midiNote, bool sharps)
{
    return noteName(pitchClassOf(midiNote), sharps).text()
        + std::to_string(writtenOctave(midiNote));
}

std::string pitchSpoken(int midiNote, bool sharps)
{
    return noteName(pitchClassOf(midiNote), sharps).spoken() + " "
        + std::to_string(writtenOctave(midiNote));
}

} // namespace fretlark
