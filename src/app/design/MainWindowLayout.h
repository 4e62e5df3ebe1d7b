#pragma once

#include "fretboard/DrawnFretboard.h"
#include "fretboard/StaveGeometry.h"

#include <vector>

namespace fretlark::layout {

// The main window's design, in twips relative to the client area (or to the
// picture box that holds a control).
inline constexpr int kClientWidth = 12015; // 801 px
inline constexpr int kClientHeight = 8220; // 548 px

inline constexpr Colour kLavender = Colour::rgb(192, 192, 255);
// The lighter dark blue: the note as shown on the tab and the stave.
inline constexpr Colour kNoteBlue = Colour::rgb(0, 0, 192);
inline constexpr Colour kWhite = Colour::rgb(255, 255, 255);

inline constexpr TwipRect kLblNoteLetter { 720, 720, 1935, 1575 };
inline constexpr TwipRect kOption1 { 1080, 1800, 1215, 255 };
inline constexpr TwipRect kOption2 { 1080, 2040, 1215, 195 };
inline constexpr TwipRect kPicture1 { 2880, 960, 3015, 1335 }; // tab picture
inline constexpr TwipRect kPicture3 { 5880, -240, 2895, 3615 }; // stave picture
inline constexpr TwipRect kPicture2 { 3240, 3360, 2415, 1095 }; // fingertips
inline constexpr TwipRect kLblHelp { 3240, 6960, 5115, 840 };
inline constexpr TwipRect kLabel2 { 10320, 0, 555, 195 };
inline constexpr TwipRect kLstSoundList { 9600, 240, 2175, 1200 };
inline constexpr TwipRect kFrame1 { 0, 7800, 1095, 495 };

// The six tab labels, one over each line of the tab picture, 1st string first.
inline constexpr TwipRect kTabLabels[6] = {
    { 1335, 75, 330, 210 },
    { 1335, 270, 330, 210 },
    { 1335, 465, 330, 210 },
    { 1335, 660, 330, 210 },
    { 1335, 855, 330, 210 },
    { 1335, 1050, 330, 210 },
};

// Inside the stave picture.
// The tops are only where they start: every hover moves them. The masks start
// over every ledger line.
inline constexpr TwipRect kLblStaveAccidental { stave::kAccidentalLeft, 0, stave::kAccidentalWidth,
    stave::kAccidentalHeight };
inline constexpr TwipRect kShapeCrotchet { stave::kHeadLeft, 0, stave::kHeadWidth,
    stave::kHeadHeight };
inline constexpr int kLineCrotchetX = stave::kStemX;
inline constexpr TwipRect kLblAboveStave { stave::kAboveMaskLeft, 720, stave::kAboveMaskWidth,
    stave::kAboveMaskHeight };
inline constexpr TwipRect kLblBelowStave { stave::kBelowMaskLeft, 2570, stave::kBelowMaskWidth,
    stave::kBelowMaskHeight };

// The help label's first text: the run of blanks pushes the second sentence
// onto the label's second line.
inline const char* const kInitialHelp
    = "Technique :                                                               "
      "This is the standard right handed way to hold the guitar.  Try keeping 90 degree angles, "
      "and reach under the neck to play the 1st string.";

// The player's arms and hands, drawn over the guitar and under the controls.
struct FilledRect {
    const char* name;
    TwipRect rect;
    Colour colour;
};
inline constexpr FilledRect kPlayerRects[] = {
    { "Label5", { 3720, 6360, 1215, 255 }, Colour::rgb(255, 192, 128) },
    { "Label3", { 3600, 6600, 1455, 3375 }, Colour::rgb(255, 0, 0) },
};
const std::vector<DrawnLine>& playerLines();

} // namespace fretlark::layout
