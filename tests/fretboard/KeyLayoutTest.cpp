// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace fretlark {
namespace {

// 39 indices from 0 to 38, 27 from 107 to 133 and 14 listed from the 200 range: 80 in all.
std::set<int> expectedIndices()
{
    std::set<int> indices;
    for (int i = 0; i <= 38; ++i)
        indices.insert(i);
    for (int i = 107; i <= 133; ++i)
        indices.insert(i);
    for (int i : { 212, 213, 214, 217, 218, 219, 221, 222, 223, 224, 226, 227, 228, 229 })
        indices.insert(i);
    return indices;
}

TEST(KeyLayout, HasExactlyTheEightyIndicesInAscendingOrder)
{
    const std::set<int> expected = expectedIndices();
    // Guards the expected set itself before it is compared with the layout.
    ASSERT_EQ(expected.size(), 80u);
    int previous = -1;
    std::set<int> actual;
    for (const FretKey& key : fretKeys()) {
        EXPECT_GT(key.index, previous) << "keys must be in ascending index order";
        previous = key.index;
        actual.insert(key.index);
    }
    EXPECT_EQ(actual, expected);
    // The range -5 to 259 also covers the gaps, such as 39 to 106 and 134 to 211, where isKeyIndex
    // must be false.
    for (int index = -5; index < 260; ++index)
        EXPECT_EQ(isKeyIndex(index), expected.count(index) == 1) << index;
}

// Open-string pitch numbers, 1st string first.
constexpr int kOpenPitch[7] = { 0, 26, 21, 17, 12, 7, 2 };

// Hidden keys, whose string is 0, have no pitch number and are skipped.
TEST(KeyLayout, EveryFretKeyFollowsThePitchNumbering)
{
    for (const FretKey& key : fretKeys()) {
        if (key.string == 0)
            continue;
        // Example: key 126 is on string 2 at fret 5, so its pitch is 21 + 5 = 26.
        const int pitch = kOpenPitch[key.string] + key.fret;
        EXPECT_EQ(pitchNumber(key.index), pitch) << key.index;
        // The hundreds digit counts the places of the same pitch on thinner
        // strings, all of which lie at lower frets.
        int placesOnThinnerStrings = 0;
        // For key 126, string 1 has pitch 26 at fret 0, within 0 to 12, so one place and a
        // hundreds digit of 1.
        for (int s = 1; s < key.string; ++s)
            if (pitch - kOpenPitch[s] >= 0 && pitch - kOpenPitch[s] <= 12)
                ++placesOnThinnerStrings;
        EXPECT_EQ(key.index / 100, placesOnThinnerStrings) << key.index;
        // String and fret lead back to the same index.
        EXPECT_EQ(keyIndexAt(key.string, key.fret), key.index);
    }
}

// In every case the note is 38 plus the index's last two digits; "+" marks a note with no single
// letter, and hidden keys show their index with string 0 and fret -1.
TEST(KeyLayout, NotesAndCaptions)
{
    struct Case {
        int index, note;
        const char* caption;
        int string, fret;
    };
    const Case cases[] = {
        { 0, 38, "0", 0, -1 },
        { 1, 39, "1", 0, -1 },
        { 2, 40, "E", 6, 0 },
        { 38, 76, "E", 1, 12 },
        { 7, 45, "A", 5, 0 },
        { 107, 45, "A", 6, 5 },
        { 26, 64, "E", 1, 0 },
        { 126, 64, "E", 2, 5 },
        { 226, 64, "E", 3, 9 },
        { 29, 67, "G", 1, 3 },
        { 129, 67, "G", 2, 8 },
        { 229, 67, "G", 3, 12 },
        { 121, 59, "B", 3, 4 },
        { 28, 66, "+", 1, 2 },
        { 213, 51, "+", 6, 11 },
        { 22, 60, "C", 2, 1 },
    };
    for (const Case& c : cases) {
        const FretKey* key = findFretKey(c.index);
        ASSERT_NE(key, nullptr) << c.index;
        EXPECT_EQ(midiNote(c.index), c.note) << c.index;
        EXPECT_EQ(key->caption, c.caption) << c.index;
        EXPECT_EQ(key->string, c.string) << c.index;
        EXPECT_EQ(key->fret, c.fret) << c.index;
    }
    // The 1st string alone keeps one hundreds value from open to fret 12.
    for (int fret = 0; fret <= 12; ++fret)
        EXPECT_EQ(keyIndexAt(1, fret), 26 + fret);
}

// The place is the hundreds digit of any index, keys or not (99 gives 0, -1 gives 0); exact
// hundreds 100 and 200 give kNoPlace.
TEST(KeyLayout, PlaceOfPitchFollowsTheIndexRanges)
{
    struct Case {
        int index, place;
    };
    const Case cases[] = {
        { -1, 0 },
        { 0, 0 },
        { 38, 0 },
        { 99, 0 },
        { 100, kNoPlace },
        { 101, 1 },
        { 107, 1 },
        { 199, 1 },
        { 200, kNoPlace },
        { 201, 2 },
        { 229, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeOfPitch(c.index), c.place) << c.index;
    // For every key the place is its hundreds digit, and the first place of its
    // pitch is the key whose index is the pitch number.
    for (const FretKey& key : fretKeys()) {
        // The place matches the hundreds digit, and the pitch number is itself a valid index below
        // 100.
        EXPECT_EQ(placeOfPitch(key.index), key.index / 100) << key.index;
        EXPECT_TRUE(isKeyIndex(pitchNumber(key.index))) << key.index;
    }
}

} // namespace
} // namespace fretlark
