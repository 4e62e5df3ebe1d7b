// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace fretlark::test {

// What a listener checks in a recording: is there sound, and at what pitch.

// Root mean square of the samples (full scale is 1.0); 0 for no samples.
double rms(std::span<const float> samples);

// The fundamental frequency in Hz of a periodic sound between minHz and maxHz,
// found from the signal's periodicity (the YIN method) rather than its
// strongest partial, which for a guitar is often a harmonic. 0 when the
// samples have no clear period (silence, noise).
double fundamentalFrequency(
    std::span<const float> samples, double sampleRate, double minHz = 50, double maxHz = 2000);

// The loudest stretch of `length` samples, stepping by a quarter of it.
std::span<const float> loudestWindow(std::span<const float> samples, std::size_t length);

// The frequency of a MIDI note in equal temperament, A4 (note 69) = 440 Hz.
double noteFrequency(int midiNote);

} // namespace fretlark::test
