// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design/FretKeyDesign.h"
#include "app/design/Twips.h"
#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

TEST(FretKeyDesign, GeometryAndColoursOfTheDesign)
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
        EXPECT_EQ(fretKeyLook(*key).rect, c.rect) << c.index;
        EXPECT_EQ(fretKeyLook(*key).background, c.background) << c.index;
    }
}

TEST(Twips, RoundToTheNearestPixel)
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
