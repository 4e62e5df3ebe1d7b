// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design/FretKeyDesign.h"

#include "app/design/DrawnFretboard.h"
#include "app/design/MainWindowLayout.h"
#include "fretboard/KeyLayout.h"

namespace fretlark {

namespace {

// Left edge of the keys by fret (0 = open), top edge by string (0 = 1st string).
constexpr int kFretLeft[13]
    = { 2640, 3400, 4200, 4846, 5456, 6120, 6600, 7080, 7560, 8040, 8400, 8760, 9120 };
constexpr int kStringTop[kStringCount] = { 4501, 4774, 5040, 5327, 5594, 5880 };

constexpr int kKeyHeight = 222;
constexpr int kWideKey = 375;
constexpr int kNarrowKey = 370;

constexpr Colour kOpenStringColour = Colour::rgb(128, 128, 128);

// The two special keys lie at the bottom-left corner, hidden by a frame.
constexpr FretKeyLook kKey0 { { 0, 8040, 370, 222 }, Colour::named(SystemColour::ActiveTitleBar) };
constexpr FretKeyLook kKey1 { { 360, 8040, 370, 222 }, kTrebleStringColour };

int keyWidth(int string, int fret)
{
    if (fret == 4 || (fret >= 5 && string <= 3))
        return kNarrowKey;
    return kWideKey;
}

} // namespace

FretKeyLook fretKeyLook(const FretKey& key)
{
    if (key.string == 0)
        return key.index == 0 ? kKey0 : kKey1;
    FretKeyLook look;
    look.rect = { kFretLeft[key.fret], kStringTop[key.string - 1], keyWidth(key.string, key.fret),
        kKeyHeight };
    // Three keys stand slightly off the grid in the window design.
    if (key.index == 26)
        look.rect.top = 4502;
    else if (key.index == 25)
        look.rect.top = 4800;
    else if (key.index == 29)
        look.rect.left = 4854;
    look.background = key.fret == 0 ? kOpenStringColour
        : key.string >= 4           ? kBassStringColour
                                    : kTrebleStringColour;
    return look;
}

DesignFont fretKeyFont(const FretKey& key)
{
    DesignFont font = layout::kSansSerifBold;
    font.bold = key.caption != "+";
    return font;
}

} // namespace fretlark
