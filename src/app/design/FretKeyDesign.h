// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Colour.h"
#include "app/design/ControlDesign.h"
#include "app/design/Twips.h"

namespace fretlark {

struct FretKey;

// How a fret key looks in the window design: where it lies on the client area
// and the colour of its face. Its caption comes with the key layout.
struct FretKeyLook {
    TwipRect rect;
    Colour background;
};

FretKeyLook fretKeyLook(const FretKey& key);
// Letters and digits bold, "+" regular.
DesignFont fretKeyFont(const FretKey& key);

} // namespace fretlark
