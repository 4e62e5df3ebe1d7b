// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// The note detector's parameters, tuned with bench/ListenBench against
// rendered guitar notes with noise, speech and noise alone; the defaults are
// the ones the program listens with.
struct DetectorSettings {
    // The pitch frame must hold a few periods of the lowest string a tuning
    // may use: B1 (61.7 Hz) has 16 ms periods, so the frame is the power of two
    // nearest this length (4096 samples at 44.1 and 48 kHz).
    double frameSeconds = 0.085;
    int hopsPerFrame = 8; // 512 samples at 4096: a reading every 10.7 ms

    // aubio's YIN: its confidence is what tells a string from speech and
    // noise (yinfft reports none in aubio 0.4.9).
    const char* pitchMethod = "yinfast";
    double pitchTolerance = 0.15; // YIN's threshold
    double minConfidence = 0.8; // below it a hop has no pitch

    const char* onsetMethod = "energy";
    double onsetThreshold = 0.3;
    double minOnsetGapSeconds = 0.05;

    // A note is accepted when this many hops in a row after an onset keep
    // within toleranceCents of their median.
    int stableHops = 4;
    double toleranceCents = 50;
    double giveUpSeconds = 0.5; // after an onset without a steady pitch

    double silenceDb = -60; // quieter hops have no pitch and start nothing

    // What a guitar plays: B1 (a sixth string tuned five semitones down) to
    // the top of the neck, with a little room either side.
    int lowestMidi = 33; // A1
    int highestMidi = 88; // E6
};

} // namespace fretlark
