// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/Tuner.h"
#include "listen/PitchMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fretlark {
namespace {

PitchReading heard(double midi)
{
    PitchReading r;
    r.levelDb = -30;
    r.frequency = frequencyOf(midi);
    r.midiNote = int(std::lround(midi));
    r.cents = (midi - *r.midiNote) * 100;
    return r;
}

PitchReading quiet()
{
    PitchReading r;
    r.levelDb = -80;
    return r;
}

struct NearestCase {
    double midi;
    OpenStrings strings;
    int nearest;
    double stringCents;
};

TEST(Tuner, MarksTheNearestOpenStringAndItsCents)
{
    constexpr OpenStrings dropD { 38, 45, 50, 55, 59, 64 };
    constexpr OpenStrings fiveDown { 35, 40, 45, 50, 54, 59 }; // B standard
    const NearestCase cases[] = {
        { 40.2, kStandardTuning, 0, 20 }, // low E a little sharp
        { 44.7, kStandardTuning, 1, -30 }, // A flat
        { 64.0, kStandardTuning, 5, 0 },
        { 57.0, kStandardTuning, 3, 200 }, // between G and B: G is nearer
        { 30.0, kStandardTuning, 0, -1000 }, // below every string
        { 38.1, dropD, 0, 10 },
        { 35.0, fiveDown, 0, 0 },
    };
    for (const auto& c : cases) {
        Tuner tuner(c.strings);
        const TunerView& v = tuner.feed(heard(c.midi));
        EXPECT_TRUE(v.hearing);
        EXPECT_EQ(v.nearestString, c.nearest) << c.midi;
        EXPECT_NEAR(v.stringCents, c.stringCents, 0.01) << c.midi;
        EXPECT_NEAR(v.frequency, frequencyOf(c.midi), 1e-6);
    }
}

TEST(Tuner, NeedleShowsCentsOffTheNearestNote)
{
    Tuner tuner;
    const TunerView& v = tuner.feed(heard(45.45)); // A2, 45 cents sharp
    EXPECT_EQ(v.midiNote, 45);
    EXPECT_NEAR(v.cents, 45, 0.01);
    Tuner other;
    EXPECT_EQ(other.feed(heard(45.55)).midiNote, 46); // past the middle: A#2, 45 flat
    EXPECT_NEAR(other.view().cents, -45, 0.01);
}

TEST(Tuner, SmoothsSmallWobbleTowardsTheReadings)
{
    Tuner tuner;
    tuner.feed(heard(40.0));
    tuner.feed(heard(40.2));
    // One reading moves the needle part of the way only.
    EXPECT_GT(tuner.view().cents, 0.0);
    EXPECT_LT(tuner.view().cents, 20.0);
    for (int i = 0; i < 30; ++i)
        tuner.feed(heard(40.2));
    EXPECT_NEAR(tuner.view().cents, 20, 0.5);
}

TEST(Tuner, AnOctaveSlipForAMomentDoesNotMoveIt)
{
    Tuner tuner;
    for (int i = 0; i < 5; ++i)
        tuner.feed(heard(40.0));
    for (int i = 0; i < Tuner::kJumpReadings - 1; ++i)
        tuner.feed(heard(52.0));
    EXPECT_EQ(tuner.view().midiNote, 40);
    EXPECT_EQ(tuner.view().nearestString, 0);
    // A different string played for good moves it at once to the new note.
    for (int i = 0; i < Tuner::kJumpReadings; ++i)
        tuner.feed(heard(45.1));
    EXPECT_EQ(tuner.view().midiNote, 45);
    EXPECT_NEAR(tuner.view().cents, 10, 0.01);
    EXPECT_EQ(tuner.view().nearestString, 1);
}

TEST(Tuner, HoldsTheLastNoteAWhileThenClears)
{
    Tuner tuner;
    tuner.feed(heard(50.0));
    for (int i = 0; i < Tuner::kHoldReadings; ++i)
        tuner.feed(quiet());
    EXPECT_TRUE(tuner.view().hearing);
    EXPECT_EQ(tuner.view().midiNote, 50);
    EXPECT_FLOAT_EQ(tuner.view().levelDb, -80);
    tuner.feed(quiet());
    EXPECT_FALSE(tuner.view().hearing);
    EXPECT_EQ(tuner.view().nearestString, -1);
    // The next note is shown at once, not smoothed from the old one.
    tuner.feed(heard(59.3));
    EXPECT_EQ(tuner.view().midiNote, 59);
    EXPECT_NEAR(tuner.view().cents, 30, 0.01);
}

TEST(Tuner, ANewTuningMarksAgainstTheNewStrings)
{
    Tuner tuner;
    tuner.feed(heard(38.0));
    EXPECT_EQ(tuner.view().nearestString, 0);
    EXPECT_NEAR(tuner.view().stringCents, -200, 0.01);
    tuner.setOpenStrings({ 38, 45, 50, 55, 59, 64 });
    EXPECT_NEAR(tuner.view().stringCents, 0, 0.01);
}

} // namespace
} // namespace fretlark
