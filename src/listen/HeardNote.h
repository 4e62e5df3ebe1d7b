// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace fretlark {

// A note the player played, accepted once its pitch held after an onset.
// Frames count samples of the mono stream fed to the detector, from 0.
struct HeardNote {
    int midiNote = 0;
    double cents = 0; // off the equal-tempered midiNote, -50 to +50
    double frequency = 0; // Hz
    std::int64_t onsetFrame = 0; // where the note began
    std::int64_t acceptedFrame = 0; // end of the block that settled it
};

// What is heard right now, for a level meter and the tuner: the level always,
// a pitch only while one is clear.
struct PitchReading {
    float levelDb = -120; // dB below full scale, of the latest hop
    std::optional<double> frequency; // Hz
    std::optional<int> midiNote; // nearest to frequency
    double cents = 0; // off midiNote
};

} // namespace fretlark
