// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design/NeckMirror.h"
#include "app/design/FretKeyDesign.h"
#include "app/design/MainWindowLayout.h"
#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Client width in pixels, so columns run from 0 to 800.
constexpr int kWidth = 801;

TEST(NeckMirror, BoxesAndColumnsFlipAboutTheMiddleAndBackAgain)
{
    const NeckMirror right(kWidth, false);
    const NeckMirror left(kWidth, true);
    struct Case {
        int boxLeft, width, mirroredLeft;
    };
    // Each mirrored left is kWidth minus left minus width: 801 - 176 - 25 = 600, and 801 + 192 -
    // 993 = 0 for a box wider than the area. The one-pixel box at 400 is the middle column and
    // stays put.
    for (const Case c : { Case { 0, 801, 0 }, Case { 176, 25, 600 }, Case { 0, 1, 800 },
             Case { -192, 993, 0 }, Case { 400, 1, 400 } }) {
        EXPECT_EQ(right.boxLeft(c.boxLeft, c.width), c.boxLeft);
        EXPECT_EQ(left.boxLeft(c.boxLeft, c.width), c.mirroredLeft) << c.boxLeft;
        // Mirroring twice must give back the original left edge.
        EXPECT_EQ(left.boxLeft(left.boxLeft(c.boxLeft, c.width), c.width), c.boxLeft);
    }
    // A single column maps to kWidth - 1 - x, so 0 and 800 swap.
    EXPECT_EQ(left.column(0), 800);
    EXPECT_EQ(left.column(800), 0);
    EXPECT_EQ(right.column(13), 13);
}

TEST(NeckMirror, EveryMirroredFretKeyStaysOnTheClientAreaAndKeepsItsNeighbours)
{
    const NeckMirror left(kWidth, true);
    for (int string = 1; string <= kStringCount; ++string) {
        // Starting at kWidth lets the open-string key pass the strictly-less check while still
        // requiring each later fret to lie further left.
        int previousLeft = kWidth;
        for (int fret = 0; fret < kFretCount; ++fret) {
            const FretKeyLook look = fretKeyLook(*findFretKey(keyIndexAt(string, fret)));
            const int x = twipsToPixels(look.rect.left);
            const int w = twipsToPixels(look.rect.width);
            const int mirrored = left.boxLeft(x, w);
            EXPECT_GE(mirrored, 0);
            EXPECT_LE(mirrored + w, kWidth);
            // Away from the nut means leftwards on the left-handed neck.
            EXPECT_LT(mirrored, previousLeft) << string << "/" << fret;
            previousLeft = mirrored;
        }
    }
}

} // namespace
} // namespace fretlark
