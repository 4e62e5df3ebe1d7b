// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/Tuner.h"

#include "listen/PitchMath.h"

#include <cmath>

namespace fretlark {

Tuner::Tuner(const OpenStrings& strings)
    : strings_(strings)
{
}

void Tuner::setOpenStrings(const OpenStrings& strings)
{
    strings_ = strings;
    // The view is redrawn only while a pitch is on show, so a new tuning picks the nearest string
    // again without making a silent tuner look as if it hears something.
    if (view_.hearing)
        show(smoothed_);
}

const TunerView& Tuner::feed(const PitchReading& reading)
{
    view_.levelDb = reading.levelDb;
    // A missing or non-positive frequency counts as silence. The last pitch stays on show until
    // more than kHoldReadings silent readings in a row, so it clears on the 41st; the counter only
    // climbs while hearing.
    if (!reading.frequency || *reading.frequency <= 0) {
        if (view_.hearing && ++silentCount_ > kHoldReadings) {
            view_ = TunerView { false, reading.levelDb };
            jumpCount_ = 0;
        }
        return view_;
    }
    silentCount_ = 0;
    const double midi = midiOf(*reading.frequency);
    // The first pitch after silence is taken as it is, with no smoothing from a stale value.
    if (!view_.hearing) {
        smoothed_ = midi;
    } else if (std::abs(midi - smoothed_) > 0.5) {
        // Another note, or a reading gone astray: only readings that agree
        // with each other move the needle there.
        if (jumpCount_ > 0 && std::abs(midi - jumpTo_) <= 0.5)
            ++jumpCount_;
        else
            jumpCount_ = 1;
        jumpTo_ = midi;
        // Example: with the needle near 45, readings of 57, 57.2 and 56.9 count 1, 2 and 3, and
        // only the third moves the needle to 56.9.
        if (jumpCount_ < kJumpReadings)
            return view_;
        smoothed_ = midi;
    } else {
        // Example: smoothed 45.0 and a reading of 45.5 give 45 + 0.3 × 0.5 = 45.15.
        smoothed_ += kSmoothing * (midi - smoothed_);
    }
    // Any reading that moves the needle ends a pending jump, so a stray reading has to be agreed
    // with again from 1.
    jumpCount_ = 0;
    show(smoothed_);
    return view_;
}

void Tuner::show(double midi)
{
    view_.hearing = true;
    view_.frequency = frequencyOf(midi);
    view_.midiNote = int(std::lround(midi));
    // The needle runs from −50 to +50 cents around midiNote.
    view_.cents = (midi - view_.midiNote) * 100;
    int nearest = 0;
    // The comparison is strict, so on a tie the lower string wins.
    for (int i = 1; i < int(strings_.size()); ++i)
        if (std::abs(midi - strings_[std::size_t(i)])
            < std::abs(midi - strings_[std::size_t(nearest)]))
            nearest = i;
    view_.nearestString = nearest;
    view_.stringCents = (midi - strings_[std::size_t(nearest)]) * 100;
}

} // namespace fretlark
