// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/ControlDesign.h"

#include <QFont>

namespace fretlark {

// The window design names classic Windows fonts. They are kept as named and
// mapped here to installed look-alikes of the same metrics.
void installFontSubstitutions();

QFont toQFont(const DesignFont& design);

} // namespace fretlark
