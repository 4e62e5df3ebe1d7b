// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Colour.h"
#include "app/design/ControlDesign.h"
#include "app/design/DrawnFretboard.h"
#include "app/design/StaveGeometry.h"
#include "app/design/Twips.h"
#include "fretboard/KeyLayout.h"

#include <vector>

namespace fretlark::layout {

// The main window's design, in twips relative to the client area (or to the
// picture box that holds a control).
inline constexpr int kClientWidth = 12015; // 801 px
inline constexpr int kClientHeight = 8220; // 548 px
// The guitar picture is drawn at its natural size, in pixels.
inline constexpr int kBackgroundWidthPx = 993;
inline constexpr int kBackgroundHeightPx = 703;

inline constexpr Colour kLavender = Colour::rgb(192, 192, 255);
// The lighter dark blue: the note as shown on the tab and the stave.
inline constexpr Colour kNoteBlue = Colour::rgb(0, 0, 192);
inline constexpr Colour kWhite = Colour::rgb(255, 255, 255);
inline constexpr Colour kWindowBackground = Colour::named(SystemColour::WindowBackground);
inline constexpr Colour kWindowText = Colour::named(SystemColour::WindowText);

inline constexpr DesignFont kSansSerifBold { "MS Sans Serif", 8.25, true };
inline constexpr DesignFont kNoteLetterFont { "Times New Roman", 48, true };
inline constexpr DesignFont kStaveAccidentalFont { "MS Sans Serif", 12, true };

inline constexpr ControlDesign kLblNoteLetter { "LblNoteLetter", { 720, 720, 1935, 1575 },
    kLavender };
inline constexpr ControlDesign kOption1 { "Option1", { 1080, 1800, 1215, 255 }, kLavender };
inline constexpr ControlDesign kOption2 { "Option2", { 1080, 2040, 1215, 195 }, kLavender };
inline constexpr ControlDesign kPicture1 { "Picture1", { 2880, 960, 3015, 1335 } }; // tab
inline constexpr ControlDesign kPicture3 { "Picture3", { 5880, -240, 2895, 3615 } }; // stave
inline constexpr ControlDesign kPicture2 { "Picture2", { 3240, 3360, 2415, 1095 } }; // fingertips
inline constexpr ControlDesign kLblHelp { "lblHelp", { 3240, 6960, 5115, 840 }, kLavender };
// Sized to its text: only its place binds.
inline constexpr ControlDesign kLabel2 { "Label2", { 10320, 0, 555, 195 }, kLavender };
inline constexpr ControlDesign kLstSoundList { "lst_sound_list", { 9600, 240, 2175, 1200 } };
// The first fret key of the window's tab order, G4 on the 1st string, so that
// the letters play as soon as the window opens.
inline constexpr int kFirstKeyInTabOrder = 29;
// Lies over the two special keys and hides them.
inline constexpr ControlDesign kFrame1 { "Frame1", { 0, 7800, 1095, 495 }, kWindowBackground };

// The six tab labels, one over each line of the tab picture, 1st string first.
// Transparent until they carry a number, which gets its white box.
inline constexpr ControlDesign kTabLabels[kStringCount] = {
    { "LblTab1st", { 1335, 75, 330, 210 } },
    { "LblTab2nd", { 1335, 270, 330, 210 } },
    { "LblTab3rd", { 1335, 465, 330, 210 } },
    { "LblTab4th", { 1335, 660, 330, 210 } },
    { "LblTab5th", { 1335, 855, 330, 210 } },
    { "LblTab6th(0)", { 1335, 1050, 330, 210 } },
};
inline constexpr Colour kTabNumberBackground = kWhite;

// Inside the stave picture.
// The tops are only where they start: every hover moves them. The masks start
// over every ledger line.
inline constexpr ControlDesign kLblStaveAccidental { "LblStaveAccidental",
    { stave::kAccidentalLeft, 0, stave::kAccidentalWidth, stave::kAccidentalHeight } };
inline constexpr ControlDesign kShapeCrotchet { "ShapeCrotchet",
    { stave::kHeadLeft, 0, stave::kHeadWidth, stave::kHeadHeight } };
inline constexpr const char* kLineCrotchetName = "LineCrotchet";
inline constexpr int kLineCrotchetX = stave::kStemX;
inline constexpr ControlDesign kLblAboveStave { "LblAboveStave",
    { stave::kAboveMaskLeft, 720, stave::kAboveMaskWidth, stave::kAboveMaskHeight },
    kWindowBackground };
inline constexpr ControlDesign kLblBelowStave { "LblBelowStave",
    { stave::kBelowMaskLeft, 2570, stave::kBelowMaskWidth, stave::kBelowMaskHeight },
    kWindowBackground };

// The help label's first text: the run of blanks pushes the second sentence
// onto the label's second line.
inline const char* const kInitialHelp
    = "Technique :                                                               "
      "This is the standard right handed way to hold the guitar.  Try keeping 90 degree angles, "
      "and reach under the neck to play the 1st string.";

// The player's arms and hands, drawn over the guitar and under the controls:
// labels without text that fill their rectangle, and lines.
inline constexpr ControlDesign kPlayerRects[] = {
    { "Label5", { 3720, 6360, 1215, 255 }, Colour::rgb(255, 192, 128) },
    { "Label3", { 3600, 6600, 1455, 3375 }, Colour::rgb(255, 0, 0) },
};
const std::vector<DrawnLine>& playerLines();

} // namespace fretlark::layout
