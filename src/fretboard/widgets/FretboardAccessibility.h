// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// Makes the fret keys read as what they look like: push buttons that stay in
// when down (the toolkit would call a checkable button a check box), and keeps
// the keys marked hidden out of the tree that screen readers walk. Safe to
// call more than once.
void installFretboardAccessibility();

} // namespace fretlark
