// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/StaveTable.h"
#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fretlark {
namespace {

// Labels failure messages with the row's pitch and letter.
std::string describe(const StaveRow& row)
{
    return "pitch " + std::to_string(row.pitch) + " " + std::string(row.letter);
}

TEST(StaveTable, LowestAndHighestNotesNeedAllThreeLedgerLinesOnTheirSide)
{
    // The same values are expected under both spellings, since these two pitches have no
    // accidental.
    for (bool sharps : { true, false }) {
        const StaveRow* low = staveRow(2, sharps);
        ASSERT_NE(low, nullptr);
        EXPECT_EQ(low->letter, "E");
        EXPECT_EQ(low->accidental, "");
        EXPECT_EQ(low->headTop, 2950);
        EXPECT_EQ(low->belowMaskTop, 3500);
        EXPECT_EQ(low->aboveMaskTop, 720);

        const StaveRow* high = staveRow(38, sharps);
        ASSERT_NE(high, nullptr);
        EXPECT_EQ(high->letter, "E");
        EXPECT_EQ(high->headTop, 670);
        EXPECT_EQ(high->aboveMaskTop, 0);
    }
}

// Pitch 4 is spelled F# with sharps and Gb with flats, and each spelling puts the note on its own
// letter's place.
TEST(StaveTable, TheSpellingDecidesLetterAccidentalAndPlace)
{
    const StaveRow* sharp = staveRow(4, true);
    const StaveRow* flat = staveRow(4, false);
    ASSERT_NE(sharp, nullptr);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(sharp->letter, "F#");
    EXPECT_EQ(sharp->accidental, "#");
    EXPECT_EQ(sharp->position, "F3");
    EXPECT_EQ(flat->letter, "Gb");
    EXPECT_EQ(flat->accidental, "b");
    EXPECT_EQ(flat->position, "G3");
}

TEST(StaveTable, EveryFretKeyHasExactlyOneRowInEachSpelling)
{
    for (const FretKey& key : fretKeys()) {
        if (key.string == 0)
            continue;
        for (bool sharps : { true, false }) {
            const StaveRow* row = staveRow(pitchNumber(key.index), sharps);
            ASSERT_NE(row, nullptr) << "key " << key.index;
            EXPECT_EQ(row->pitch, pitchNumber(key.index));
            // A row serves both spellings exactly when it carries no accidental.
            EXPECT_EQ(row->mode == Spelling::Both, row->accidental.empty()) << describe(*row);
        }
    }
    // Pitches outside 2 to 38 have no row.
    EXPECT_EQ(staveRow(0, true), nullptr);
    EXPECT_EQ(staveRow(1, false), nullptr);
    EXPECT_EQ(staveRow(39, true), nullptr);
    // B1 to A5, for every tuning: 28 natural notes in one row each, 19 others
    // in a sharps and a flats row.
    EXPECT_EQ(staveRows().size(), 28u + 2 * 19u);
    for (int midi = 35; midi <= 81; ++midi)
        for (bool sharps : { true, false }) {
            const StaveRow* row = staveRowForNote(midi, sharps);
            ASSERT_NE(row, nullptr) << midi;
            EXPECT_EQ(row->midiNote, midi);
        }
}

// Only the A and C keys below 100 give a lesson; the other places of the same pitches and the
// other letters give none.
TEST(HelpText, OnlyTheAsAndCsBelowIndex100GiveALesson)
{
    struct Case {
        int index;
        std::optional<std::string_view> text;
    };
    const Case cases[] = {
        { 7, kAMinorHelpText },
        { 19, kAMinorHelpText },
        { 31, kAMinorHelpText },
        { 10, kCMajorHelpText },
        { 22, kCMajorHelpText },
        { 34, kCMajorHelpText },
        { 107, std::nullopt },
        { 119, std::nullopt },
        { 219, std::nullopt },
        { 110, std::nullopt },
        { 122, std::nullopt },
        { 222, std::nullopt },
        { 2, std::nullopt },
        { 26, std::nullopt },
        { 38, std::nullopt },
        { 8, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpTextFor(c.index), c.text) << "key " << c.index;

    // Typed as it has always read: two blanks inside the scale, no final stop.
    EXPECT_NE(kCMajorHelpText.find("C,D,E,F,G,A,B  C,D,E...with"), std::string_view::npos);
    EXPECT_EQ(kCMajorHelpText.back(), ')');
    EXPECT_TRUE(kAMinorHelpText.ends_with("A minor."));
}

} // namespace
} // namespace fretlark
