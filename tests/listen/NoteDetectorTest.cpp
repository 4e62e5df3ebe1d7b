// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/NoteDetector.h"
#include "listen/PitchMath.h"

#include "GuitarRender.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fretlark {
namespace {

using test::GuitarRender;

constexpr int kRate = 48000;

struct Heard {
    std::vector<HeardNote> notes;
    std::vector<PitchReading> readings;
};

// Fed in blocks of 10 ms, as a capture stream delivers them.
Heard listen(NoteDetector& detector, const std::vector<float>& samples, std::size_t block = 480)
{
    Heard heard;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const auto n = std::min(block, samples.size() - at);
        auto events = detector.feed(std::span(samples).subspan(at, n));
        heard.notes.insert(heard.notes.end(), events.notes.begin(), events.notes.end());
        if (events.reading)
            heard.readings.push_back(*events.reading);
    }
    return heard;
}

Heard listen(const std::vector<float>& samples, int sampleRate = kRate)
{
    NoteDetector detector(sampleRate);
    return listen(detector, samples);
}

std::vector<int> midiNotes(const Heard& heard)
{
    std::vector<int> notes;
    for (const auto& n : heard.notes)
        notes.push_back(n.midiNote);
    return notes;
}

GuitarRender& fluidR3()
{
    static GuitarRender render(kRate, *GuitarRender::fluidR3());
    return render;
}

#define REQUIRE_FLUID_R3()                                                                         \
    if (!GuitarRender::fluidR3())                                                                  \
    GTEST_SKIP() << "FluidR3_GM.sf2 is not installed (fluid-soundfont-gm)"

TEST(NoteDetector, HearsAGeneratedPluckFromB1Upwards)
{
    // B1 is the lowest a sixth string goes in the tunings offered; E2 and D2
    // are where short frames read an octave high.
    for (int midi : { 35, 38, 40, 45, 50, 55, 59, 64, 69, 76 }) {
        auto sound = test::silence(0.2, kRate);
        test::mixAt(sound, test::pluck(frequencyOf(midi), 1.2, kRate), 0.2, kRate);
        const Heard heard = listen(sound);
        EXPECT_EQ(midiNotes(heard), std::vector<int> { midi }) << "MIDI " << midi;
    }
}

TEST(NoteDetector, HearsTheLowStringsRenderedOnTheNylonGuitar)
{
    REQUIRE_FLUID_R3();
    for (int midi : { 35, 38, 40, 45 }) {
        const auto sound = fluidR3().render(24, { { 0.2, midi, 1.0 } }, 1.5);
        EXPECT_EQ(midiNotes(listen(sound)), std::vector<int> { midi }) << "MIDI " << midi;
    }
}

TEST(NoteDetector, SilenceIsNoNote)
{
    const Heard heard = listen(test::silence(2, kRate));
    EXPECT_TRUE(heard.notes.empty());
    ASSERT_FALSE(heard.readings.empty());
    EXPECT_FALSE(heard.readings.back().frequency);
    EXPECT_LE(heard.readings.back().levelDb, -100);
}

} // namespace
} // namespace fretlark
