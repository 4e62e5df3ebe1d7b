// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/PitchMath.h"

#include <cmath>

namespace fretlark {

// Example: 220 Hz gives 69 + 12 × log2(0.5) = 57, A3; a frequency of zero gives minus infinity.
double midiOf(double frequency) { return 69 + 12 * std::log2(frequency / 440); }

double frequencyOf(double midi) { return 440 * std::exp2((midi - 69) / 12); }

double centsBetween(double frequency, double reference)
{
    // Example: 880 Hz against 440 Hz gives +1200; 440 against 880 gives −1200.
    return 1200 * std::log2(frequency / reference);
}

} // namespace fretlark
