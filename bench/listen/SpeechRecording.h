// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace fretlark::bench {

// A minute of speech for the detector to stay quiet through: espeak-ng reads
// a fixed text in the given voice ("en", "en+f3"), resampled to sampleRate
// and repeated to fill the length. Empty, with a line on stderr, when espeak-ng
// is missing or fails.
std::vector<float> speech(const std::string& voice, double seconds, int sampleRate);

} // namespace fretlark::bench
