// SPDX-License-Identifier: GPL-3.0-or-later
// Note names: pitch classes of every spelling, the program's own spellings,
// and the written octave.
#include "practice/NoteName.h"
#include "NeckFacts.h"
#include "fretboard/StaveTable.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Short aliases, so that the case tables read as spellings.
constexpr Accidental Natural = Accidental::Natural;
constexpr Accidental Sharp = Accidental::Sharp;
constexpr Accidental Flat = Accidental::Flat;

TEST(NoteName, EverySpellingNamesItsPitchClass)
{
    struct Case {
        NoteName name;
        int pitchClass;
        const char* text;
        const char* spoken;
    };
    const Case cases[] = {
        { { 'C', Natural }, 0, "C", "C" },
        { { 'C', Sharp }, 1, "C#", "C sharp" },
        { { 'D', Flat }, 1, "Db", "D flat" },
        { { 'F', Sharp }, 6, "F#", "F sharp" },
        { { 'G', Flat }, 6, "Gb", "G flat" },
        { { 'A', Sharp }, 10, "A#", "A sharp" },
        { { 'B', Flat }, 10, "Bb", "B flat" },
        { { 'B', Natural }, 11, "B", "B" },
        // The four that name a natural note: they wrap round E-F and B-C.
        { { 'E', Sharp }, 5, "E#", "E sharp" },
        { { 'F', Flat }, 4, "Fb", "F flat" },
        { { 'B', Sharp }, 0, "B#", "B sharp" },
        { { 'C', Flat }, 11, "Cb", "C flat" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.name.pitchClass(), c.pitchClass);
        EXPECT_EQ(c.name.text(), c.text);
        EXPECT_EQ(c.name.spoken(), c.spoken);
    }
}

// Each natural's pitch class comes from the program and is checked against the names worked out
// from the tuning. The sharp is then +1 and the flat +11 modulo 12, which is one below without
// going negative: C flat gives (0 + 11) % 12 = 11.
TEST(NoteName, SharpIsASemitoneAboveAndFlatBelowTheNaturalForEveryLetter)
{
    for (char letter : std::string("ABCDEFG")) {
        SCOPED_TRACE(letter);
        const int natural = NoteName { letter, Natural }.pitchClass();
        EXPECT_EQ(neck::kSharpNames[natural], std::string(1, letter));
        EXPECT_EQ(NoteName({ letter, Sharp }).pitchClass(), (natural + 1) % 12);
        EXPECT_EQ(NoteName({ letter, Flat }).pitchClass(), (natural + 11) % 12);
    }
}

// true asks for sharp spellings and false for flats, so pitch class 1 reads C# or Db, while the
// naturals read the same in both tables. isNatural must agree with the one-letter test in
// NeckFacts.
TEST(NoteName, ProgramSpellsNaturalsPlainAndTheOthersInTheChosenSpelling)
{
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
        SCOPED_TRACE(pitchClass);
        EXPECT_EQ(noteName(pitchClass, true).text(), neck::kSharpNames[pitchClass]);
        EXPECT_EQ(noteName(pitchClass, false).text(), neck::kFlatNames[pitchClass]);
        EXPECT_EQ(noteName(pitchClass, true).pitchClass(), pitchClass);
        EXPECT_EQ(noteName(pitchClass, false).pitchClass(), pitchClass);
        EXPECT_EQ(isNatural(pitchClass), neck::naturalClass(pitchClass));
    }
}

// pitchText takes a MIDI number, so each place goes through neck::pitchAt. For example, the 5th
// string at fret 3 is 45 + 3 = 48, which is written C4.
TEST(NoteName, PitchesAreWrittenAnOctaveAboveWhereTheySound)
{
    struct Case {
        Place place;
        bool sharps;
        const char* text;
        const char* spoken;
    };
    const Case cases[] = {
        { { 6, 0 }, true, "E3", "E 3" }, // sounds E2
        { { 5, 3 }, true, "C4", "C 4" }, // sounds C3
        { { 2, 0 }, true, "B4", "B 4" }, // sounds B3; the octave changes from B to C
        { { 2, 1 }, true, "C5", "C 5" },
        { { 4, 4 }, true, "F#4", "F sharp 4" },
        { { 4, 4 }, false, "Gb4", "G flat 4" },
        { { 1, 12 }, true, "E6", "E 6" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pitchText(neck::pitchAt(c.place), c.sharps), c.text);
        EXPECT_EQ(pitchSpoken(neck::pitchAt(c.place), c.sharps), c.spoken);
    }
}

// Each stave row is compared against pitchText, taking the last character of the row's position as
// the written octave after the row's letter.
TEST(NoteName, PitchTextAgreesWithWhereTheStaveWritesEveryNote)
{
    for (const StaveRow& row : staveRows()) {
        // A row spelled Both must agree with pitchText in either spelling.
        if (row.mode == Spelling::Both) {
            for (bool sharps : { true, false })
                EXPECT_EQ(
                    pitchText(row.midiNote, sharps), std::string(row.letter) + row.position.back())
                    << row.midiNote;
        } else {
            // Any other row is checked only in its own spelling: sharps for Spelling::Sharps and
            // flats otherwise.
            EXPECT_EQ(pitchText(row.midiNote, row.mode == Spelling::Sharps),
                std::string(row.letter) + row.position.back())
                << row.midiNote;
        }
    }
}

} // namespace
} // namespace fretlark
