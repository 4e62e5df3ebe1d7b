// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/HeardNote.h"

#include <array>

namespace fretlark {

// Six open strings as MIDI notes, from the lowest (6th) string up.
using OpenStrings = std::array<int, 6>;
inline constexpr OpenStrings kStandardTuning { 40, 45, 50, 55, 59, 64 }; // E2 A2 D3 G3 B3 E4

// What the tuner shows.
struct TunerView {
    bool hearing = false; // a pitch heard lately
    float levelDb = -120;
    int midiNote = 0; // the nearest equal-tempered note to what is heard
    double cents = 0; // off midiNote, smoothed: the needle
    double frequency = 0; // Hz, smoothed
    int nearestString = -1; // index into the open strings, -1 while nothing is heard
    double stringCents = 0; // off that open string's pitch
};

// The tuner's logic on the detector's readings: smooths the pitch so the
// needle does not shake, holds back a jump of more than a semitone until a
// few readings agree (a string's attack may read an octave off for a moment),
// and keeps the last pitch on show a little while after the sound stops.
class Tuner {
public:
    explicit Tuner(const OpenStrings& strings = kStandardTuning);

    void setOpenStrings(const OpenStrings& strings);
    const OpenStrings& openStrings() const { return strings_; }

    const TunerView& feed(const PitchReading& reading);
    const TunerView& view() const { return view_; }

    static constexpr double kSmoothing = 0.3; // weight of a new reading
    static constexpr int kJumpReadings = 3; // readings that must agree on a new note
    static constexpr int kHoldReadings = 40; // readings without pitch before it clears

private:
    void show(double midi);

    OpenStrings strings_;
    TunerView view_;
    double smoothed_ = 0; // fractional MIDI
    double jumpTo_ = 0;
    int jumpCount_ = 0;
    int silentCount_ = 0;
};

} // namespace fretlark
