// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design/MainWindowLayout.h"

namespace fretlark::layout {

const std::vector<DrawnLine>& playerLines()
{
    // kSkin and kRed are the same values as the Label5 and Label3 fills in kPlayerRects, so the
    // lines blend with those boxes.
    constexpr Colour kRed = Colour::rgb(255, 0, 0);
    constexpr Colour kDarkRed = Colour::rgb(192, 0, 0);
    constexpr Colour kSkin = Colour::rgb(255, 192, 128);
    constexpr Colour kBrown = Colour::rgb(128, 64, 0);
    // Built once on the first call and shared with every caller. Widths are in pixels, so the
    // Line15 entries at 80 to 100 px draw the broad red parts, while the brown Line21 strokes stay
    // 5 px.
    static const std::vector<DrawnLine> lines = {
        { "Line22", { 3600, 6720, 5040, 6720 }, kDarkRed, 10 },
        { "Line15(0)", { 14520, 7920, 14520, 10680 }, kRed, 90 },
        { "Line15(1)", { 4320, 9720, 5880, 12240 }, kRed, 100 },
        { "Line15(255)", { 12000, 5760, 14520, 7680 }, kRed, 80 },
        { "Line16", { 10440, 5760, 11280, 6000 }, kSkin, 25 },
        { "Line17", { 10680, 5520, 10920, 5160 }, kSkin, 20 },
        { "Line18", { 11640, 5400, 12000, 5760 }, kSkin, 100 },
        { "Line19", { 10320, 5760, 10403, 5799 }, kRed, 15 },
        { "Line20(0)", { 11160, 5040, 11160, 4920 }, kSkin, 20 },
        { "Line20(1)", { 11400, 4920, 11400, 4800 }, kSkin, 20 },
        { "Line21(0)", { 10920, 5040, 11160, 5160 }, kBrown, 5 },
        { "Line21(1)", { 11160, 4800, 11400, 4920 }, kBrown, 5 },
        { "Line21(2)", { 11400, 4680, 11640, 4800 }, kBrown, 5 },
    };
    return lines;
}

} // namespace fretlark::layout
