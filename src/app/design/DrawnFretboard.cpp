// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design/DrawnFretboard.h"

namespace fretlark {

namespace {
// Named colours rather than RGB, so their values come from the window system. The 5th string takes
// the title-bar colour, while the 4th and 6th take the bass blue.
constexpr Colour kTitleBar = Colour::named(SystemColour::ActiveTitleBar);
constexpr Colour kText = Colour::named(SystemColour::WindowText);
} // namespace

const std::vector<DrawnLine>& fretboardLines()
{
    // Built once on the first call and shared by reference with every caller. The six strings run
    // from x 3120 to 12960 twips at 10 px. The frets span y 4560 to 6080, which is 1520 twips, or
    // (1520 + 7) / 15 = 101 px. Frets are 2 px wide up to fret 8 and 1 px from fret 9.
    static const std::vector<DrawnLine> lines = {
        { "Line1(0)", { 3120, 4628, 12960, 4628 }, kTrebleStringColour, 10 }, // 1st string
        { "Line1(1)", { 3120, 4891, 12960, 4891 }, kTrebleStringColour, 10 }, // 2nd string
        { "Line1(2)", { 3120, 5160, 12960, 5160 }, kTrebleStringColour, 10 }, // 3rd string
        { "Line1(3)", { 3120, 5448, 12960, 5448 }, kBassStringColour, 10 }, // 4th string
        { "Line1(4)", { 3120, 5729, 12960, 5729 }, kTitleBar, 10 }, // 5th string
        { "Line1(5)", { 3120, 6004, 12960, 6004 }, kBassStringColour, 10 }, // 6th string
        { "Line14", { 3054, 4552, 3054, 6092 }, kNutBlue, 3 }, // nut
        { "Line2(1)", { 3103, 4560, 3103, 6080 }, kText, 2 }, // nut, second line
        { "Line2(0)", { 3840, 4560, 3840, 6080 }, kText, 2 }, // fret 1
        { "Line3(0)", { 4680, 4560, 4680, 6080 }, kText, 2 }, // fret 2
        { "Line4", { 5280, 4560, 5280, 6080 }, kText, 2 }, // fret 3
        { "Line5", { 5880, 4560, 5880, 6080 }, kText, 2 }, // fret 4
        { "Line6", { 6541, 4560, 6541, 6080 }, kText, 2 }, // fret 5
        { "Line7", { 7021, 4560, 7021, 6080 }, kText, 2 }, // fret 6
        { "Line8", { 7501, 4560, 7501, 6080 }, kText, 2 }, // fret 7
        { "Line9", { 7981, 4560, 7981, 6080 }, kText, 2 }, // fret 8
        { "Line10", { 8400, 4560, 8400, 6080 }, kText, 1 }, // fret 9
        { "Line11", { 8760, 4560, 8760, 6080 }, kText, 1 }, // fret 10
        { "Line12(0)", { 9120, 4560, 9120, 6080 }, kText, 1 }, // fret 11
        { "Line13", { 9480, 4560, 9480, 6080 }, kText, 1 }, // fret 12
    };
    return lines;
}

const std::vector<FretMarker>& fretMarkers()
{
    // Each marker is a 255-twip square, about 17 px, placed at y 6120 below the 6th string. Its
    // tooltip names the fret it marks.
    static const std::vector<FretMarker> markers = {
        { "Label1(0)", { 4909, 6120, 255, 255 }, "3rd Fret" },
        { "Label1(1)", { 6144, 6120, 255, 255 }, "5th Fret" },
        { "Label1(2)", { 7118, 6120, 255, 255 }, "7th Fret" },
    };
    return markers;
}

} // namespace fretlark
