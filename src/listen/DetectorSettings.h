// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// The note detector's parameters, tuned with listen_bench (bench/listen/) against
// rendered guitar notes with noise, speech and noise alone; the defaults are
// the ones the program listens with.
struct DetectorSettings {
    // YIN seeks the period among lags up to half the frame, which must reach
    // past the period of the lowest string a tuning may use: B1 (61.7 Hz, a
    // sixth string five semitones down) repeats every 16 ms. The frame is the
    // least power of two that holds this length (2048 samples at 32 to 48 kHz,
    // lags up to 21 ms at 48 kHz); 85 ms frames heard no better and answered
    // 50 ms later.
    double frameSeconds = 0.04;
    int hopsPerFrame = 8; // 256 samples at 2048: a reading every 5.3 ms

    // aubio's YIN: its confidence is what tells a string from speech and
    // noise (yinfft reports none in aubio 0.4.9).
    const char* pitchMethod = "yinfast";
    // YIN's threshold: it takes the first lag whose dip falls below it. At
    // 0.15 the high nylon notes, whose fundamental is weak, were read an
    // octave up half the time.
    double pitchTolerance = 0.1;
    // Below it a hop has no pitch. Overdriven strings stay near 0.7 for the
    // first 200 ms; the narrow tolerance below keeps out what this lets in.
    double minConfidence = 0.65;

    const char* onsetMethod = "energy";
    double onsetThreshold = 0.3;
    double minOnsetGapSeconds = 0.05;

    // A note is accepted when this many hops in a row after an onset keep
    // within toleranceCents of their median: 64 ms within 4 cents. A string
    // holds its pitch that closely at once; a voice glides, and four hops
    // within 50 cents took a syllable for a note twice a second.
    int stableHops = 12;
    double toleranceCents = 4;
    // Below A2 the tolerance grows by this much of itself an octave: E2
    // through 15 dB of hum wavers by some 8 cents from hop to hop.
    double lowNoteWidening = 3;
    // Nor may their level spread further than this: a string's beats and
    // decay stay within 8 dB over those hops, while a voice that holds a
    // pitch (a synthetic one holds it as steadily as a string) rises and
    // falls with its syllables.
    double maxLevelRangeDb = 9;
    double giveUpSeconds = 0.5; // after an onset without a steady pitch
    // The note just heard, heard again, is a new note only when its onset
    // lifts the level this much above the hops just before it.
    double restrikeRiseDb = 6;

    double silenceDb = -60; // quieter hops have no pitch and start nothing

    // What the neck plays, half a semitone either side: B1 (a sixth string
    // tuned five semitones down) to the 12th fret of a first string tuned up
    // to A4. Beyond them are mains hum and YIN's octave slips: two strings a
    // fifth apart repeat together an octave below the lower one.
    int lowestMidi = 35; // B1
    int highestMidi = 81; // A5
};

} // namespace fretlark
