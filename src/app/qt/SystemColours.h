// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Colour.h"

#include <QColor>

namespace fretlark {

// A design colour as a QColor; the named system colours come from the
// application's palette (the active title bar is the palette's highlight).
QColor toQColor(const Colour& colour);

} // namespace fretlark
