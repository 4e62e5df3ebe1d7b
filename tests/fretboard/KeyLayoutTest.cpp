#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace fretlark {
namespace {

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
    ASSERT_EQ(expected.size(), 80u);
    int previous = -1;
    std::set<int> actual;
    for (const FretKey& key : fretKeys()) {
        EXPECT_GT(key.index, previous) << "keys must be in ascending index order";
        previous = key.index;
        actual.insert(key.index);
    }
    EXPECT_EQ(actual, expected);
    for (int index = -5; index < 260; ++index)
        EXPECT_EQ(isKeyIndex(index), expected.count(index) == 1) << index;
}

// Open-string pitch numbers, 1st string first.
constexpr int kOpenPitch[7] = { 0, 26, 21, 17, 12, 7, 2 };

TEST(KeyLayout, EveryFretKeyFollowsThePitchNumbering)
{
    for (const FretKey& key : fretKeys()) {
        if (key.string == 0)
            continue;
        const int pitch = kOpenPitch[key.string] + key.fret;
        EXPECT_EQ(pitchNumber(key.index), pitch) << key.index;
        // The hundreds digit counts the places of the same pitch on thinner
        // strings, all of which lie at lower frets.
        int placesOnThinnerStrings = 0;
        for (int s = 1; s < key.string; ++s)
            if (pitch - kOpenPitch[s] >= 0 && pitch - kOpenPitch[s] <= 12)
                ++placesOnThinnerStrings;
        EXPECT_EQ(key.index / 100, placesOnThinnerStrings) << key.index;
        EXPECT_EQ(keyIndexAt(key.string, key.fret), key.index);
    }
}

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

TEST(KeyLayout, GeometryAndColoursOfTheDesign)
{
    struct Case {
        int index;
        TwipRect rect;
        Colour background;
    };
    const Colour grey = Colour::rgb(128, 128, 128), blue = Colour::rgb(0, 0, 255),
                 light = Colour::rgb(128, 128, 255);
    const Case cases[] = {
        { 0, { 0, 8040, 370, 222 }, Colour::named(SystemColour::ActiveTitleBar) },
        { 1, { 360, 8040, 370, 222 }, light },
        { 2, { 2640, 5880, 375, 222 }, grey }, // 6th string, open
        { 26, { 2640, 4502, 375, 222 }, grey }, // off the grid by one twip
        { 25, { 5456, 4800, 370, 222 }, light }, // 2nd string fret 4, lower than its row
        { 29, { 4854, 4501, 375, 222 }, light }, // 1st string fret 3, right of its column
        { 5, { 4846, 5880, 375, 222 }, blue }, // 6th string fret 3
        { 16, { 5456, 5327, 370, 222 }, blue }, // every fret 4 is narrow
        { 117, { 6120, 5327, 375, 222 }, blue }, // bass strings stay wide past fret 4
        { 122, { 6120, 5040, 370, 222 }, light }, // treble strings narrow from fret 5
        { 38, { 9120, 4501, 370, 222 }, light },
        { 214, { 9120, 5880, 375, 222 }, blue },
        { 21, { 2640, 4774, 375, 222 }, grey },
        { 112, { 6120, 5594, 375, 222 }, blue },
    };
    for (const Case& c : cases) {
        const FretKey* key = findFretKey(c.index);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->rect, c.rect) << c.index;
        EXPECT_EQ(key->background, c.background) << c.index;
    }
}

TEST(KeyLayout, TwipsRoundToTheNearestPixel)
{
    EXPECT_EQ(twipsToPixels(0), 0);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    EXPECT_EQ(twipsToPixels(12015), 801);
    EXPECT_EQ(twipsToPixels(4628), 309);
    EXPECT_EQ(twipsToPixels(-240), -16);
}

} // namespace
} // namespace fretlark
