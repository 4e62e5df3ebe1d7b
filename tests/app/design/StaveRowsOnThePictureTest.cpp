// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design/StaveGeometry.h"
#include "fretboard/StaveTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fretlark {
namespace {

std::string describe(const StaveRow& row)
{
    return "pitch " + std::to_string(row.pitch) + " " + std::string(row.letter);
}

// The rules the table was laid out by; each row is checked against them.

std::string noteName(int midiNote, bool sharps)
{
    static const char* const kSharps[]
        = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    static const char* const kFlats[]
        = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    // Picked by branch: GCC 12 with -fsanitize=undefined mis-indexes a
    // conditional expression of two arrays.
    if (sharps)
        return kSharps[midiNote % 12];
    return kFlats[midiNote % 12];
}

// Diatonic steps from C0: C4 is 28. Guitar music is written an octave above
// the sound, so the written place is one octave above the sounding note.
int diatonicStep(char letter, int octave)
{
    return octave * 7 + std::string("CDEFGAB").find(letter);
}
int placeOf(const StaveRow& row) { return diatonicStep(row.position[0], row.position[1] - '0'); }

// Every line the stave can show, from the lowest up, every second step: the
// two extra ledger lines below (B2, D3), the picture's lines from F3 to E6,
// and the two extra ones above (G6, B6).
std::vector<int> allLines()
{
    std::vector<int> lines;
    for (auto it = stave::kExtraLedgerLinesBelow.rbegin();
         it != stave::kExtraLedgerLinesBelow.rend(); ++it)
        lines.push_back(*it);
    for (auto it = stave::kLedgerLinesBelow.rbegin(); it != stave::kLedgerLinesBelow.rend(); ++it)
        lines.push_back(*it);
    for (auto it = stave::kStaveLines.rbegin(); it != stave::kStaveLines.rend(); ++it)
        lines.push_back(*it);
    for (auto it = stave::kLedgerLinesAbove.rbegin(); it != stave::kLedgerLinesAbove.rend(); ++it)
        lines.push_back(*it);
    for (int top : stave::kExtraLedgerLinesAbove)
        lines.push_back(top);
    return lines;
}

// The centre of the line or space at a diatonic step, in twips.
double centreOf(int step)
{
    const std::vector<int> lines = allLines();
    const int b2 = diatonicStep('B', 2);
    auto lineCentre = [&](int i) { return lines.at(i) + stave::kLineThickness / 2.0; };
    const int offset = step - b2;
    if (offset % 2 == 0)
        return lineCentre(offset / 2);
    return (lineCentre(offset / 2) + lineCentre(offset / 2 + 1)) / 2;
}

TEST(StaveGeometry, TheExtraLedgerLinesKeepTheStavesSpacing)
{
    // Each as far from the next as the picture's own ledger lines are.
    const int spacing = stave::kLedgerLinesBelow[1] - stave::kLedgerLinesBelow[0];
    EXPECT_EQ(stave::kLedgerLinesAbove[1] - stave::kLedgerLinesAbove[0], spacing);
    EXPECT_EQ(stave::kExtraLedgerLinesBelow[0] - stave::kLedgerLinesBelow[2], spacing);
    EXPECT_EQ(stave::kExtraLedgerLinesBelow[1] - stave::kExtraLedgerLinesBelow[0], spacing);
    EXPECT_EQ(stave::kLedgerLinesAbove[0] - stave::kExtraLedgerLinesAbove[0], spacing);
    EXPECT_EQ(stave::kExtraLedgerLinesAbove[0] - stave::kExtraLedgerLinesAbove[1], spacing);
    // The lowest and highest lines still lie inside the stave picture.
    EXPECT_LT(stave::kExtraLedgerLinesBelow.back() + stave::kLineThickness, 3615);
    EXPECT_GT(stave::kExtraLedgerLinesAbove.back(), 240) << "below the window's top edge";
}

bool overlaps(int lineTop, int maskTop, int maskHeight)
{
    return lineTop < maskTop + maskHeight && maskTop < lineTop + stave::kLineThickness;
}

TEST(StaveTable, EveryRowFollowsTheNamingAndNotationRules)
{
    std::map<std::string, int> headTopByPlace;
    const int b4 = diatonicStep('B', 4);
    const int c4 = diatonicStep('C', 4);

    for (const StaveRow& row : staveRows()) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(row.midiNote, row.pitch + 38);

        // Name and accidental from the sounding note and the spelling.
        if (row.mode != Spelling::Flats) {
            EXPECT_EQ(row.letter, noteName(row.midiNote, true));
        }
        if (row.mode != Spelling::Sharps) {
            EXPECT_EQ(row.letter, noteName(row.midiNote, false));
        }
        EXPECT_EQ(row.accidental, row.letter.substr(1));

        // Written on the place of its letter, an octave above the sound.
        const int writtenOctave = (row.midiNote + 12) / 12 - 1;
        EXPECT_EQ(row.position, std::string(1, row.letter[0]) + std::to_string(writtenOctave));
        const int place = placeOf(row);

        // The head's centre on that line or space, to within a pixel, and the
        // same head position for every row on one place.
        EXPECT_NEAR(row.headTop + stave::kHeadCentreOffset, centreOf(place), kTwipsPerPixel);
        const auto [it, fresh] = headTopByPlace.emplace(row.position, row.headTop);
        EXPECT_EQ(it->second, row.headTop);

        // The stem starts between the head's top and its centre; it points up
        // below B4 (the plain C4 with a shorter stem) and down from B4.
        EXPECT_GT(row.stemY1, row.headTop);
        EXPECT_LT(row.stemY1, row.headTop + stave::kHeadCentreOffset);
        int stemLength = -700;
        if (place >= b4)
            stemLength = 650;
        else if (place == c4 && row.accidental.empty())
            stemLength = -600;
        EXPECT_EQ(row.stemY2 - row.stemY1, stemLength);

        // The accidental stands beside the head; only natural notes leave it
        // where it was.
        if (row.accidentalTop) {
            EXPECT_NEAR(*row.accidentalTop, row.headTop, 2 * kTwipsPerPixel);
        } else {
            EXPECT_TRUE(row.accidental.empty());
        }

        // Exactly the ledger lines between the stave and the note are left
        // uncovered by the masks, and no stave line is ever covered.
        const int ledgerBelow[]
            = { diatonicStep('C', 4), diatonicStep('A', 3), diatonicStep('F', 3) };
        for (std::size_t i = 0; i < 3; ++i) {
            const int lineTop = stave::kLedgerLinesBelow[i];
            EXPECT_EQ(overlaps(lineTop, row.belowMaskTop, stave::kBelowMaskHeight),
                place > ledgerBelow[i])
                << "ledger line below at " << lineTop;
        }
        const int ledgerAbove[]
            = { diatonicStep('E', 6), diatonicStep('C', 6), diatonicStep('A', 5) };
        for (std::size_t i = 0; i < 3; ++i) {
            const int lineTop = stave::kLedgerLinesAbove[i];
            EXPECT_EQ(overlaps(lineTop, row.aboveMaskTop, stave::kAboveMaskHeight),
                place < ledgerAbove[i])
                << "ledger line above at " << lineTop;
        }
        // The extra lines: as many as the note needs beyond the picture's three.
        const int extraBelow = place <= diatonicStep('B', 2) ? 2
            : place <= diatonicStep('D', 3)                  ? 1
                                                             : 0;
        const int extraAbove = place >= diatonicStep('B', 6) ? 2
            : place >= diatonicStep('G', 6)                  ? 1
                                                             : 0;
        EXPECT_EQ(row.extraLedgers, extraAbove - extraBelow);
        for (int lineTop : stave::kStaveLines) {
            EXPECT_FALSE(overlaps(lineTop, row.belowMaskTop, stave::kBelowMaskHeight));
            EXPECT_FALSE(overlaps(lineTop, row.aboveMaskTop, stave::kAboveMaskHeight));
        }
    }
}

} // namespace
} // namespace fretlark
