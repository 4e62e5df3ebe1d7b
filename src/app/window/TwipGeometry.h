// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Twips.h"

#include <QLine>
#include <QRect>

namespace fretlark {

// The window design's twips as device-independent pixels; Qt scales those on
// high-density screens.
inline QRect toPixels(const TwipRect& r)
{
    return { twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width),
        twipsToPixels(r.height) };
}

inline QLine toPixels(const TwipLine& l)
{
    return { twipsToPixels(l.x1), twipsToPixels(l.y1), twipsToPixels(l.x2), twipsToPixels(l.y2) };
}

} // namespace fretlark
