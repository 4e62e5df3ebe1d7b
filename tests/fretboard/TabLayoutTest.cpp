// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/TabLayout.h"
#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using Captions = std::array<std::string, kStringCount>;

// The captions hold one entry per string, 1st string first; only the hovered key's string shows
// its fret.
TEST(TabLayout, ShowsTheHoveredKeysOwnStringAndFret)
{
    struct Case {
        int index;
        Captions captions;
    };
    const Case cases[] = {
        { 26, { "0", "", "", "", "", "" } },
        { 38, { "12", "", "", "", "", "" } },
        { 2, { "", "", "", "", "", "0" } },
        // One pitch, three places: the tab names the place, not the pitch.
        { 12, { "", "", "", "0", "", "" } },
        { 112, { "", "", "", "", "5", "" } },
        { 212, { "", "", "", "", "", "10" } },
        { 121, { "", "", "4", "", "", "" } },
        { 229, { "", "", "12", "", "", "" } },
    };
    for (const Case& c : cases) {
        const auto captions = tabCaptions(c.index);
        ASSERT_TRUE(captions.has_value()) << "key " << c.index;
        EXPECT_EQ(*captions, c.captions) << "key " << c.index;
    }
}

TEST(TabLayout, AgreesWithTheFretboardForEveryKey)
{
    for (const FretKey& key : fretKeys()) {
        const auto position = tabPosition(key.index);
        // Hidden keys have neither a tab position nor captions.
        if (key.string == 0) {
            EXPECT_FALSE(position.has_value()) << "key " << key.index;
            EXPECT_FALSE(tabCaptions(key.index).has_value());
            continue;
        }
        ASSERT_TRUE(position.has_value()) << "key " << key.index;
        EXPECT_EQ(*position, (TabPosition { key.string, key.fret })) << "key " << key.index;
        // The string's open key plus the fret must give the key's own pitch.
        const int openPitch = pitchNumber(keyIndexAt(position->string, 0));
        EXPECT_EQ(pitchNumber(key.index), openPitch + position->fret) << "key " << key.index;
    }
    // Non-key indices, including gaps inside the ranges such as 215, 216, 220 and 225, have no tab
    // position.
    for (int index : { -1, 39, 100, 106, 134, 200, 211, 215, 216, 220, 225, 230 })
        EXPECT_FALSE(tabPosition(index).has_value()) << "index " << index;
}

} // namespace
} // namespace fretlark
