// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/ControlDesign.h"

#include <QFont>

namespace fretlark {

// The window design names classic Windows fonts. They are kept as named and
// mapped here to installed look-alikes of the same metrics.
void installFontSubstitutions();

QFont toQFont(const DesignFont& design);

// Reads the system's font configuration, which the toolkit otherwise reads at
// the window's first text. Safe on any thread; to be done before the toolkit's
// first font, which would read it again.
void readFontConfiguration();

} // namespace fretlark
