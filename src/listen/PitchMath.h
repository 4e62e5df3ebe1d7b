// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// Equal temperament on A4 = 440 Hz, with MIDI note numbers that may carry a
// fraction (69.5 is a quarter tone above A4).
double midiOf(double frequency);
double frequencyOf(double midi);
double centsBetween(double frequency, double reference); // + when above

} // namespace fretlark
