// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Colour.h"
#include "app/design/Twips.h"

#include <optional>

namespace fretlark {

// A control of the window design: the object name that tests and
// accessibility tools find it by, its rectangle in its container, and the
// colour it is filled with, where it fills itself.
struct ControlDesign {
    const char* name;
    TwipRect rect;
    std::optional<Colour> background = std::nullopt;
};

// A font as the window design names it; FontMapping maps the classic families
// to installed look-alikes.
struct DesignFont {
    const char* family;
    double points;
    bool bold = false;
    bool italic = false;
};

} // namespace fretlark
