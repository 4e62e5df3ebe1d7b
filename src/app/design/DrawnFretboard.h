// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Colour.h"
#include "app/design/ControlDesign.h"
#include "app/design/Twips.h"

#include <string>
#include <vector>

namespace fretlark {

// A straight line drawn on a surface; its width is in pixels.
struct DrawnLine {
    std::string name;
    TwipLine line;
    Colour colour;
    int widthPx = 1;
};

// A label laid on a surface: a rectangle with an optional caption and tooltip.
struct FretMarker {
    std::string name;
    TwipRect rect;
    std::string tooltip;
};

// The strings, nut and fret lines drawn over the guitar picture, under the keys.
const std::vector<DrawnLine>& fretboardLines();
// The fret markers just below the 6th string.
const std::vector<FretMarker>& fretMarkers();
inline constexpr const char* kFretMarkerCaption = " '";
inline constexpr DesignFont kFretMarkerFont { "MS Sans Serif", 18, true };

// The darker of the design's two dark blues: the nut and the fret markers.
inline constexpr Colour kNutBlue = Colour::rgb(0, 0, 128);
// The strings' blues, for the drawn strings and the fret keys that lie on them.
inline constexpr Colour kTrebleStringColour = Colour::rgb(128, 128, 255); // 1st to 3rd
inline constexpr Colour kBassStringColour = Colour::rgb(0, 0, 255); // 4th to 6th

} // namespace fretlark
