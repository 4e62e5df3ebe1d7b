// SPDX-License-Identifier: GPL-3.0-or-later
// The words screen readers say for the fretboard.
#include "fretboard/AccessibleText.h"
#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

namespace fretlark {
namespace {

// Names give the string, the fret ("open" for fret 0) and the note. Accidentals are spoken as
// words, and black keys get both spellings.
TEST(AccessibleText, KeysAreNamedByStringFretAndNote)
{
    struct Case {
        int index;
        const char* name;
    };
    // Key indexes do not follow string order: 2 is on the 6th string and 26 on the 1st.
    for (const Case c : {
             Case { 31, "1st string, fret 5, A" },
             Case { 26, "1st string, open, E" },
             Case { 38, "1st string, fret 12, E" },
             Case { 28, "1st string, fret 2, F sharp or G flat" },
             Case { 2, "6th string, open, E" },
             Case { 107, "6th string, fret 5, A" },
             Case { 7, "5th string, open, A" },
             Case { 8, "5th string, fret 1, A sharp or B flat" },
             Case { 121, "3rd string, fret 4, B" },
             Case { 229, "3rd string, fret 12, G" },
             Case { 133, "2nd string, fret 12, B" },
         })
        EXPECT_EQ(keyAccessibleName(c.index), c.name) << c.index;
}

TEST(AccessibleText, EveryVisibleKeyHasItsOwnNameAndTheHiddenKeysNone)
{
    // Collects the names to show that no two visible keys share one.
    std::set<std::string> names;
    for (const FretKey& key : fretKeys()) {
        const std::string name = keyAccessibleName(key.index);
        // String 0 marks the hidden keys, which get an empty name.
        if (key.string == 0) {
            EXPECT_EQ(name, "") << key.index;
            continue;
        }
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    }
    // 80 keys less the two hidden ones, 0 and 1, leaves 78 names.
    EXPECT_EQ(names.size(), 78u);
    EXPECT_EQ(keyAccessibleName(0), "");
    EXPECT_EQ(keyAccessibleName(1), "");
    EXPECT_EQ(keyAccessibleName(100), "") << "no key has that index";
}

TEST(AccessibleText, NoteLettersAreSpokenWithSharpAndFlat)
{
    // Only the accidental sign is spelled out, and an empty letter stays empty.
    EXPECT_EQ(spokenNoteName("C#"), "C sharp");
    EXPECT_EQ(spokenNoteName("Db"), "D flat");
    EXPECT_EQ(spokenNoteName("E"), "E");
    EXPECT_EQ(spokenNoteName(""), "");
}

TEST(AccessibleText, TabNamesTheKeysOwnStringAndFret)
{
    // Gives only the string and fret, without the note; index 0, a hidden key, gives an empty
    // text.
    EXPECT_EQ(tabAccessibleDescription(26), "1st string, open");
    EXPECT_EQ(tabAccessibleDescription(12), "4th string, open");
    EXPECT_EQ(tabAccessibleDescription(112), "5th string, fret 5");
    EXPECT_EQ(tabAccessibleDescription(212), "6th string, fret 10");
    EXPECT_EQ(tabAccessibleDescription(0), "");
}

TEST(AccessibleText, StaveTellsTheWrittenNoteAndItsLedgerLines)
{
    struct Case {
        int pitch;
        bool sharps;
        const char* description;
    };
    for (const Case c : {
             // Pitch 2 reads as E 3 and pitch 10 as C 4, one step per semitone. Pitch 4 written as
             // F sharp sits one place below G flat, so it needs three ledger lines instead of two.
             Case { 2, true, "crotchet E 3, 3 ledger lines below the stave" },
             Case { 4, true, "crotchet F sharp 3, 3 ledger lines below the stave" },
             Case { 4, false, "crotchet G flat 3, 2 ledger lines below the stave" },
             Case { 10, true, "crotchet C 4, 1 ledger line below the stave" },
             Case { 14, true, "crotchet E 4" },
             Case { 27, true, "crotchet F 5" },
             Case { 30, false, "crotchet A flat 5, 1 ledger line above the stave" },
             Case { 38, true, "crotchet E 6, 3 ledger lines above the stave" },
         }) {
        // Null would mean there is no row for that pitch and spelling; asserting first keeps the
        // dereference below from running.
        const StaveRow* row = staveRow(c.pitch, c.sharps);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(staveAccessibleDescription(*row), c.description) << c.pitch;
    }
}

// The ledger lines told must be the ones the masks leave visible.
TEST(AccessibleText, LedgerLinesToldMatchTheLinesTheMasksUncover)
{
    // These map each mask top used by the rows to the number of the picture's ledger lines it
    // leaves uncovered. Any other top leaves none.
    const auto shownBelow = [](int maskTop) {
        return maskTop == 3500                   ? 3
            : maskTop == 2900 || maskTop == 3010 ? 2
            : maskTop == 2790                    ? 1
                                                 : 0;
    };
    const auto shownAbove = [](int maskTop) {
        return maskTop == 0 ? 3 : maskTop <= 230 ? 2 : maskTop <= 445 ? 1 : 0;
    };
    for (const StaveRow& row : staveRows()) {
        const std::string text = staveAccessibleDescription(row);
        // The lines beyond the picture's three are drawn only when wanted.
        const int below = shownBelow(row.belowMaskTop) + std::max(0, -row.extraLedgers);
        const int above = shownAbove(row.aboveMaskTop) + std::max(0, row.extraLedgers);
        std::string expected;
        if (below)
            expected = std::to_string(below) + (below == 1 ? " ledger line" : " ledger lines")
                + " below the stave";
        if (above)
            expected = std::to_string(above) + (above == 1 ? " ledger line" : " ledger lines")
                + " above the stave";
        // With no lines on either side, the text must not mention ledger lines at all.
        if (expected.empty())
            EXPECT_EQ(text.find("ledger"), std::string::npos) << text;
        else
            EXPECT_NE(text.find(expected), std::string::npos) << text << " / " << expected;
        // A note's place on the stave starts with its own letter, so G flat sits on G.
        EXPECT_EQ(row.position.front(), row.letter.front()) << "written on its own letter's place";
    }
}

} // namespace
} // namespace fretlark
