// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Colour.h"
#include "app/design/ControlDesign.h"
#include "app/design/Twips.h"

namespace fretlark::about {

// The about window's design, in twips relative to its client area.
inline constexpr int kClientWidth = 9105;
inline constexpr int kClientHeight = 5205;
// Where the client area's top-left corner lies on the screen.
inline constexpr int kScreenLeft = 2340;
inline constexpr int kScreenTop = 1935;

inline constexpr Colour kBlue = Colour::rgb(0, 0, 255);
inline constexpr Colour kWhite = Colour::rgb(255, 255, 255);

// The guitar picture covers the whole client area.
inline constexpr ControlDesign kPicture1 { "Picture1", { -1440, -960, 10575, 6255 } };
// The credit line, the invitation and the thanks: blue text.
inline constexpr ControlDesign kLabel2 { "Label2", { 3360, 3480, 3135, 375 },
    Colour::named(SystemColour::WindowBackground) };
inline constexpr ControlDesign kLabel3 { "Label3", { 3660, 3840, 2415, 495 }, kWhite };
inline constexpr ControlDesign kLabel4 { "Label4", { 4260, 4560, 1815, 375 }, kWhite };

// The design's default font, not the desktop's larger one: the texts are laid
// out for it.
inline constexpr DesignFont kDefaultFont { "MS Sans Serif", 8.25 };
inline constexpr DesignFont kThanksFont { "Garamond", 12, true, true };

} // namespace fretlark::about
