#pragma once

namespace fretlark {

// The window design names classic Windows fonts. They are kept as named and
// mapped here to installed look-alikes of the same metrics.
void installFontSubstitutions();

} // namespace fretlark
