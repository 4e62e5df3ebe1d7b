// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/Tuning.h"
#include "PlayerRig.h"
#include "fretboard/AccessibleText.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/LetterKeys.h"
#include "fretboard/StaveTable.h"
#include "fretboard/TabLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fretlark {
namespace {

// Music rules worked out here, apart from the program's tables.

// "D2" -> 38, "F#3" -> 54, "Eb2" -> 39: C4 is 60, a sharp raises, a flat lowers.
int pitchOf(const std::string& name)
{
    // The spaces make find() return the semitone above C: C 0, D 2, E 4, F 5, G 7, A 9, B 11.
    const std::string letters = "C D EF G A B";
    int pitch = int(letters.find(name[0]));
    // Any three-character name raises for '#' and lowers for anything else.
    if (name.size() == 3)
        pitch += name[1] == '#' ? 1 : -1;
    // "F#3": 5 + 1 = 6, then (3 + 1) × 12 + 6 = 54.
    return (name.back() - '0' + 1) * 12 + pitch;
}

std::vector<int> openPitches(const std::string& text) // 6th string first
{
    std::vector<int> pitches;
    for (std::size_t i = 0; i < text.size();) {
        // find() returns npos for the last name, so min() clamps it to the end of the text.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        pitches.push_back(pitchOf(text.substr(i, end - i)));
        i = end + 1;
    }
    return pitches;
}

// Names the pitch class with sharps or flats, with no octave.
std::string nameOf(int midi, bool sharps)
{
    static const char* const kSharps[]
        = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    static const char* const kFlats[]
        = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    if (sharps)
        return kSharps[midi % 12];
    return kFlats[midi % 12];
}

// Diatonic steps from C0 of the written note: guitar is written an octave up.
int writtenStep(int midi, bool sharps)
{
    const std::string letters = "CDEFGAB";
    // E2, MIDI 40, is written in octave 3: 3 × 7 + 2 = step 23.
    const int writtenOctave = midi / 12; // sounding octave + 1
    return writtenOctave * 7 + int(letters.find(nameOf(midi, sharps)[0]));
}

// Ledger lines a written note needs: the treble stave runs from E4 (step 30)
// to F5 (38); a line every second step beyond.
int ledgerLinesNeeded(int step)
{
    // Step 23 needs (30 − 23) / 2 = 3 lines below; D2, step 22, needs 4.
    if (step < 30)
        return (30 - step) / 2;
    if (step > 38)
        return (step - 38) / 2;
    return 0;
}

struct TuningCase {
    std::string name;
    std::string text; // 6th string first
};

const std::vector<TuningCase>& tuningCases()
{
    // The first seven entries line up by position with tuningPresets(); the two custom ones reach
    // the limits five semitones down and up.
    static const std::vector<TuningCase> cases = {
        { "Standard", "E2 A2 D3 G3 B3 E4" },
        { "Drop D", "D2 A2 D3 G3 B3 E4" },
        { "DADGAD", "D2 A2 D3 G3 A3 D4" },
        { "Open G", "D2 G2 D3 G3 B3 D4" },
        { "Open D", "D2 A2 D3 F#3 A3 D4" },
        { "Half step down", "Eb2 Ab2 Db3 Gb3 Bb3 Eb4" },
        { "Whole step down", "D2 G2 C3 F3 A3 D4" },
        // Custom, at the edges: every string a fourth down, then a fourth up.
        { "Custom", "B1 E2 A2 D3 F#3 B3" },
        { "Custom", "A2 D3 G3 C4 E4 A4" },
    };
    return cases;
}

TEST(Tuning, PresetsHaveTheirNamesPitchesAndTextsAndStandardIsTheDefault)
{
    EXPECT_TRUE(Tuning().isStandard());
    EXPECT_EQ(Tuning().text(), "E2 A2 D3 G3 B3 E4");
    ASSERT_EQ(tuningPresets().size(), 7u);
    for (std::size_t i = 0; i < tuningPresets().size(); ++i) {
        const TuningPreset& preset = tuningPresets()[i];
        const TuningCase& c = tuningCases()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preset.name, c.name);
        EXPECT_EQ(preset.tuning.text(), c.text);
        EXPECT_EQ(tuningName(preset.tuning), c.name);
        const std::vector<int> open = openPitches(c.text);
        for (int string = 1; string <= kStringCount; ++string)
            EXPECT_EQ(preset.tuning.openNote(string), open[std::size_t(kStringCount - string)]);
    }
    EXPECT_EQ(tuningPresets()[1].tuning.openStringName(6), "D");
    EXPECT_EQ(tuningPresets()[4].tuning.openStringName(3), "F#");
    EXPECT_EQ(tuningPresets()[5].tuning.openStringName(3), "Gb");
}

TEST(Tuning, TextIsReadInEitherSpellingAndWrittenOneWay)
{
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    // Input is case-free and spacing-free; output uses flats only when every string is lowered,
    // otherwise sharps; a string six semitones from standard, a wrong count, a bad letter or
    // missing octave, empty text and commas all fail.
    const Case cases[] = {
        { "D2 A2 D3 G3 B3 E4", "D2 A2 D3 G3 B3 E4" },
        { "  d2 a2  d3 g3 b3 e4 ", "D2 A2 D3 G3 B3 E4" },
        { "D#2 G#2 C#3 F#3 A#3 D#4", "Eb2 Ab2 Db3 Gb3 Bb3 Eb4" }, // every string lowered
        { "Eb2 A2 D3 G3 B3 E4", "D#2 A2 D3 G3 B3 E4" }, // only one: sharps
        { "B1 A2 D3 G3 B3 A4", "B1 A2 D3 G3 B3 A4" }, // the limits, 5 semitones
        { "A#1 A2 D3 G3 B3 E4", std::nullopt }, // 6 down
        { "E2 A2 D3 G3 B3 A#4", std::nullopt }, // 6 up
        { "E2 A2 D3 G3 B3", std::nullopt },
        { "E2 A2 D3 G3 B3 E4 E4", std::nullopt },
        { "E2 A2 D3 G3 B3 H4", std::nullopt },
        { "E2 A2 D3 G3 B3 E", std::nullopt },
        { "E2 A2 D3 G3 B3 Ex4", std::nullopt },
        { "", std::nullopt },
        { "E2,A2,D3,G3,B3,E4", std::nullopt },
    };
    for (const Case& c : cases) {
        const auto tuning = Tuning::fromText(c.in);
        ASSERT_EQ(tuning.has_value(), c.out.has_value()) << c.in;
        if (tuning) {
            EXPECT_EQ(tuning->text(), *c.out) << c.in;
        }
    }
    // The lists run 1st string first: 70 is six semitones above E4 and fails, while 69 and 35 are
    // five above and below and pass.
    EXPECT_FALSE(Tuning::fromOpenNotes({ 70, 59, 55, 50, 45, 40 }));
    EXPECT_TRUE(Tuning::fromOpenNotes({ 69, 59, 55, 50, 45, 35 }));
}

// Every key under every tuning: its pitch, both spellings of its letter, its
// place on the stave with the ledger lines it needs, its tab and its name.
TEST(Tuning, EveryKeyFollowsTheTuningInPitchLetterStaveTabAndName)
{
    for (const TuningCase& c : tuningCases()) {
        SCOPED_TRACE(c.text);
        const auto tuning = Tuning::fromText(c.text);
        ASSERT_TRUE(tuning);
        const std::vector<int> open = openPitches(c.text);
        for (const FretKey& key : fretKeys()) {
            if (key.string == 0)
                continue;
            SCOPED_TRACE(
                "string " + std::to_string(key.string) + " fret " + std::to_string(key.fret));
            // The expected pitch is the string's open pitch from the text plus the fret.
            const int midi = open[std::size_t(kStringCount - key.string)] + key.fret;
            EXPECT_EQ(keyMidiNote(key.index, *tuning), midi);
            // A sharp name of one character is a natural note, captioned by its letter; the rest
            // are captioned "+".
            const bool natural = nameOf(midi, true).size() == 1;
            EXPECT_EQ(keyCaption(key.index, *tuning), natural ? nameOf(midi, true) : "+");

            for (bool sharps : { true, false }) {
                const StaveRow* row = staveRowForNote(midi, sharps);
                ASSERT_NE(row, nullptr);
                const std::string name = nameOf(midi, sharps);
                EXPECT_EQ(row->letter, name);
                EXPECT_EQ(row->accidental, name.substr(1));
                const int step = writtenStep(midi, sharps);
                // The position carries the written octave, midi / 12, one above the sounding
                // octave.
                EXPECT_EQ(row->position, name.substr(0, 1) + std::to_string(midi / 12));
                const int ledgers = ledgerLinesNeeded(step);
                // Only lines beyond three count as extra, negative below the stave: D2 needs 4, so
                // −1.
                const int extra = std::max(0, ledgers - 3);
                EXPECT_EQ(row->extraLedgers, step < 30 ? -extra : extra);
                const std::string description = staveAccessibleDescription(*row);
                if (ledgers == 0) {
                    EXPECT_EQ(description.find("ledger"), std::string::npos) << description;
                } else {
                    EXPECT_NE(description.find(", " + std::to_string(ledgers) + " ledger line"),
                        std::string::npos)
                        << description;
                }
            }

            // The tab shows the place, not the pitch.
            EXPECT_EQ(tabPosition(key.index), (TabPosition { key.string, key.fret }));
            const auto captions = tabCaptions(key.index);
            ASSERT_TRUE(captions);
            EXPECT_EQ((*captions)[std::size_t(key.string - 1)], std::to_string(key.fret));

            // For MIDI 66 the spoken name ends "F sharp or G flat".
            std::string spoken = nameOf(midi, true).substr(0, 1);
            if (!natural)
                spoken = std::string(1, nameOf(midi, true)[0]) + " sharp or "
                    + nameOf(midi, false)[0] + " flat";
            EXPECT_TRUE(keyAccessibleName(key.index, *tuning).ends_with(", " + spoken))
                << keyAccessibleName(key.index, *tuning);
        }
    }
}

TEST(Tuning, SixthStringOpenInDropDIsD2WrittenD3OnTheFourthLedgerLine)
{
    const Tuning dropD = tuningPresets()[1].tuning;
    EXPECT_EQ(keyMidiNote(keyIndexAt(6, 0), dropD), 38);
    const StaveRow* row = staveRowForNote(38, true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->letter, "D");
    EXPECT_EQ(row->position, "D3");
    EXPECT_EQ(row->extraLedgers, -1);
    // D2 is written D3, at step 22, four lines below, which is one beyond three.
    EXPECT_EQ(staveAccessibleDescription(*row), "crotchet D 3, 4 ledger lines below the stave");
    EXPECT_EQ(keyAccessibleName(keyIndexAt(6, 0), dropD), "6th string, open, D");
    // Past the reach of any tuning, no row.
    EXPECT_EQ(staveRowForNote(34, true), nullptr);
    EXPECT_EQ(staveRowForNote(82, false), nullptr);
}

TEST(Tuning, StandardFirstPlacesAreThePitchNumberKeys)
{
    const Tuning standard;
    for (const FretKey& key : fretKeys()) {
        if (key.string == 0)
            continue;
        // Under standard tuning the first place of each key's note is the key whose index is its
        // pitch number, and the tuned functions match the untuned ones.
        EXPECT_EQ(firstPlaceOf(keyMidiNote(key.index, standard), standard), pitchNumber(key.index))
            << key.index;
        EXPECT_EQ(keyMidiNote(key.index, standard), midiNote(key.index));
        EXPECT_EQ(keyCaption(key.index, standard), key.caption);
        EXPECT_EQ(keyAccessibleName(key.index, standard), keyAccessibleName(key.index));
        EXPECT_EQ(helpTextFor(key.index, standard), helpTextFor(key.index)) << key.index;
    }
    // The hidden keys keep their pitch numbers and captions.
    EXPECT_EQ(keyMidiNote(0, Tuning::fromText("D2 A2 D3 G3 A3 D4").value()), 38);
    EXPECT_EQ(keyCaption(1, standard), "1");
}

TEST(Tuning, LettersKeepTheirPitchesAndPlayTheLowestFretThatHasThem)
{
    // Letters A to G keep these pitches under any tuning.
    const int letterPitches[] = { 57, 59, 60, 62, 64, 65, 67 }; // A3 to G4
    for (const TuningCase& c : tuningCases()) {
        SCOPED_TRACE(c.text);
        const Tuning tuning = *Tuning::fromText(c.text);
        for (int i = 0; i < 7; ++i) {
            const int key = letterKeyIndex('A' + i, tuning);
            ASSERT_NE(key, kNoKey);
            EXPECT_EQ(keyMidiNote(key, tuning), letterPitches[i]);
            const int fret = findFretKey(key)->fret;
            // No string may have the letter's pitch below the chosen fret, so the lowest fret is
            // chosen.
            for (int string = 1; string <= kStringCount; ++string)
                for (int lower = 0; lower < fret; ++lower)
                    EXPECT_NE(tuning.noteAt(string, lower), letterPitches[i]);
        }
        EXPECT_EQ(letterKeyIndex('H', tuning), kNoKey);
    }
    // Under standard tuning the tuned lookup agrees with the plain one.
    for (int code = 'A'; code <= 'G'; ++code)
        EXPECT_EQ(letterKeyIndex(code, Tuning()), letterKeyIndex(code));
}

TEST(Tuning, HoverAndLettersSoundTheTunedPitch)
{
    test::PlayerRig rig;
    rig.state.tuning = tuningPresets()[1].tuning; // Drop D
    // Drop D lowers the 6th string to D2, so its open key sounds 38.
    rig.hover.onKeyMouseMove(keyIndexAt(6, 0));
    ASSERT_FALSE(rig.timeline.empty());
    EXPECT_EQ(rig.timeline.front(), test::msg(0x90, 38, 127));

    // The 5th string's fret 5 is D3, whose first place is the 4th string open:
    // the pitch sounds, and only the hovered key stays down.
    rig.timeline.clear();
    rig.hover.onKeyMouseMove(keyIndexAt(5, 5));
    EXPECT_EQ(rig.timeline.front(), test::msg(0x90, 50, 127));
    // The 4th string's open key is pressed as the pitch's first place during the hover and
    // released at its end.
    EXPECT_EQ(rig.view.keyValue(keyIndexAt(5, 5)), 1);
    EXPECT_EQ(rig.view.keyValue(keyIndexAt(4, 0)), 0);

    rig.timeline.clear();
    rig.state.tuning = tuningPresets()[2].tuning; // DADGAD: B3 is the 2nd string's fret 2
    // Letter B still sounds 59, now from the 2nd string's fret 2, A3 + 2.
    rig.keyboard.onKeyDown('B');
    EXPECT_EQ(rig.timeline.front(), test::msg(0x90, 59, 127));
    EXPECT_EQ(rig.view.keyValue(keyIndexAt(2, 2)), 1);
}

} // namespace
} // namespace fretlark
