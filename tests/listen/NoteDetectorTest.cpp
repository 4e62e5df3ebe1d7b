// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/NoteDetector.h"
#include "listen/PitchMath.h"

#include "GuitarRender.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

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

constexpr int kGuitars[] = { 24, 25, 26, 27, 29, 30 }; // nylon to distortion, 0-based

TEST(NoteDetector, HearsAGeneratedPluckFromB1Upwards)
{
    // B1 is the lowest a sixth string goes in the tunings offered; E2 and D2
    // are where short frames read an octave high.
    for (int rate : { 44100, 48000 })
        for (int midi : { 35, 38, 40, 45, 50, 55, 59, 64, 69, 76, 81 }) {
            auto sound = test::silence(0.2, rate);
            test::mixAt(sound, test::pluck(frequencyOf(midi), 1.2, rate), 0.2, rate);
            const Heard heard = listen(sound, rate);
            ASSERT_EQ(midiNotes(heard), std::vector<int> { midi })
                << "MIDI " << midi << " at " << rate;
            EXPECT_NEAR(heard.notes[0].cents, 0, 3);
            EXPECT_NEAR(heard.notes[0].frequency, frequencyOf(midi), frequencyOf(midi) * 0.002);
        }
}

TEST(NoteDetector, HearsTheLowestStringsOnEveryGuitarWithoutOctaveErrors)
{
    REQUIRE_FLUID_R3();
    // B1 and D2 (lowered sixth strings), E2 and A2 (the open sixth and fifth).
    for (int program : kGuitars)
        for (int midi : { 35, 38, 40, 45 }) {
            const auto sound = fluidR3().render(program, { { 0.2, midi, 1.0 } }, 1.5);
            EXPECT_EQ(midiNotes(listen(sound)), std::vector<int> { midi })
                << "MIDI " << midi << " on program " << program;
        }
}

TEST(NoteDetector, HearsTheNotesEitherSideOfEachOctavesStart)
{
    REQUIRE_FLUID_R3();
    // B to C, where a name's octave number changes, up to the 12th fret of
    // the first string.
    for (int program : { 24, 27, 30 })
        for (int midi : { 47, 48, 59, 60, 71, 72, 76 }) {
            const auto sound = fluidR3().render(program, { { 0.2, midi, 1.0 } }, 1.5);
            EXPECT_EQ(midiNotes(listen(sound)), std::vector<int> { midi })
                << "MIDI " << midi << " on program " << program;
        }
}

TEST(NoteDetector, HearsANoteOnTopOfOneStillRinging)
{
    REQUIRE_FLUID_R3();
    struct Case {
        int program;
        std::vector<int> notes;
    };
    // Each 0.7 s after the last, which is still held down: steps of a fourth
    // or a fifth, where the two together repeat only at a common period below
    // both, a leap down onto the low E under a ringing high note, the same
    // note struck again. A note whose period divides the ringing one's (an
    // octave or a twelfth above it) is heard once the ringing one is let go,
    // below; over one held down it is not told from it yet.
    const Case cases[] = {
        { 24, { 40, 57 } },
        { 29, { 45, 52 } },
        { 24, { 43, 48 } },
        { 29, { 48, 53 } },
        { 27, { 64, 40 } },
        { 27, { 57, 45 } },
        { 25, { 55, 55 } },
    };
    for (const auto& c : cases) {
        std::vector<GuitarRender::Note> notes;
        for (std::size_t i = 0; i < c.notes.size(); ++i)
            notes.push_back({ 0.2 + 0.7 * double(i), c.notes[i], 1.4 });
        const Heard heard
            = listen(fluidR3().render(c.program, notes, 0.2 + 0.7 * double(c.notes.size()) + 0.5));
        EXPECT_EQ(midiNotes(heard), c.notes) << "program " << c.program;
    }
}

TEST(NoteDetector, HearsAnOvertoneOfANoteDyingAway)
{
    REQUIRE_FLUID_R3();
    // The first let go 0.2 s before the second: an octave, two octaves and a
    // twelfth above it, where taking the dying note out takes the new one out
    // with it.
    struct Case {
        int program;
        int first, second;
    };
    const Case cases[] = { { 25, 45, 57 }, { 25, 41, 65 }, { 24, 40, 59 }, { 27, 45, 57 } };
    for (const auto& c : cases) {
        const auto sound
            = fluidR3().render(c.program, { { 0.2, c.first, 0.5 }, { 0.9, c.second, 1.0 } }, 2.2);
        EXPECT_EQ(midiNotes(listen(sound)), (std::vector<int> { c.first, c.second }))
            << "program " << c.program;
    }
}

TEST(NoteDetector, HearsTheNextNoteWhereverTheHopsFall)
{
    REQUIRE_FLUID_R3();
    // The first let go 0.2 s before the second, the sound begun at sixteen
    // places within a hop, as a live stream begins anywhere.
    struct Case {
        int program;
        int first, second;
        const char* why;
    };
    const Case cases[] = {
        { 24, 51, 51,
            "the same note again, the answer to two questions in a row: the onset is found "
            "some hops after the pluck, and the level before it must be taken from before "
            "the pluck" },
        { 30, 67, 47,
            "a low note after a high one: taking the high one out leaves the low one "
            "repeating an octave down" },
    };
    for (const auto& c : cases) {
        const auto sound
            = fluidR3().render(c.program, { { 0.2, c.first, 1.3 }, { 1.7, c.second, 1.0 } }, 3.0);
        for (std::size_t shift = 0; shift < 256; shift += 16) {
            auto shifted = test::silence(double(shift) / kRate, kRate);
            shifted.insert(shifted.end(), sound.begin(), sound.end());
            EXPECT_EQ(midiNotes(listen(shifted)), (std::vector<int> { c.first, c.second }))
                << "begun " << shift << " samples in: " << c.why;
        }
    }
}

TEST(NoteDetector, HearsANotePlayedTheMomentListeningBegins)
{
    // The first sample already sounds the string, or it comes a few
    // milliseconds in: either is within the onset detector's warm-up.
    for (double at : { 0.0, 0.006, 0.03 }) {
        auto sound = test::silence(at, kRate);
        test::mixAt(sound, test::pluck(frequencyOf(71), 1.0, kRate), at, kRate);
        EXPECT_EQ(midiNotes(listen(sound)), std::vector<int> { 71 }) << "at " << at << " s";
    }
}

TEST(NoteDetector, AVoiceHoldingAPitchIsNoNote)
{
    // "Ma-ma-ma..." on G3, as steady in pitch as a string (a speech
    // synthesizer's is): 80 ms vowels between 40 ms nasals 20 dB quieter.
    // (Vowels held much longer on one steady pitch are heard as notes.)
    // Then a plucked G3 after it is heard.
    const double seconds = 2;
    auto sound = test::silence(seconds, kRate);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = double(i) / kRate;
        const double inSyllable = std::fmod(t, 0.12);
        const double vowel = std::clamp(std::min(inSyllable, 0.08 - inSyllable) / 0.005, 0.0, 1.0);
        const double gain = 0.01 + 0.09 * vowel;
        double v = 0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(2 * std::numbers::pi * frequencyOf(55) * h * t) / h;
        sound[i] = float(gain * v);
    }
    EXPECT_TRUE(listen(sound).notes.empty()) << listen(sound).notes.size() << " notes";
    test::mixAt(sound, test::silence(0.5, kRate), seconds, kRate);
    test::mixAt(sound, test::pluck(frequencyOf(55), 1.0, kRate), seconds + 0.5, kRate);
    EXPECT_EQ(midiNotes(listen(sound)), std::vector<int> { 55 });
}

TEST(NoteDetector, TellsWhenTheNoteBeganAndWhenItWasSettled)
{
    REQUIRE_FLUID_R3();
    const auto sound = fluidR3().render(24, { { 0.5, 40, 1.0 } }, 1.8);
    const Heard heard = listen(sound);
    ASSERT_EQ(heard.notes.size(), 1u);
    const HeardNote& n = heard.notes[0];
    const double onset = double(n.onsetFrame) / kRate;
    const double accepted = double(n.acceptedFrame) / kRate;
    EXPECT_NEAR(onset, 0.5, 0.03);
    EXPECT_GT(accepted, 0.5);
    EXPECT_LT(accepted, 0.5 + 0.2); // the low E too within 200 ms
}

TEST(NoteDetector, SilenceIsNoNote)
{
    const Heard heard = listen(test::silence(2, kRate));
    EXPECT_TRUE(heard.notes.empty());
    ASSERT_FALSE(heard.readings.empty());
    EXPECT_FALSE(heard.readings.back().frequency);
    EXPECT_LE(heard.readings.back().levelDb, -100);
}

TEST(NoteDetector, NoiseAndHumAreNoNote)
{
    // Hiss with mains hum, and bursts of it, as a cheap interface and a
    // knocked microphone give.
    auto sound = test::silence(10, kRate);
    test::addNoise(sound, 0.01, 1);
    test::addHum(sound, 0.01, kRate);
    for (double at : { 2.0, 4.5, 7.0 }) {
        auto burst = test::silence(0.05, kRate);
        test::addNoise(burst, 0.2, std::uint32_t(at * 10));
        test::mixAt(sound, burst, at, kRate);
    }
    const Heard heard = listen(sound);
    EXPECT_TRUE(heard.notes.empty())
        << heard.notes.size() << " notes, the first " << heard.notes[0].midiNote;
    ASSERT_FALSE(heard.readings.empty());
    EXPECT_NEAR(heard.readings.back().levelDb, 20 * std::log10(0.01 * std::sqrt(2.0)), 1.5);
}

TEST(NoteDetector, HearsANoteThroughNoiseAt15dB)
{
    REQUIRE_FLUID_R3();
    for (int midi : { 40, 52, 69 }) {
        auto sound = fluidR3().render(27, { { 0.3, midi, 1.0 } }, 1.5);
        double sum = 0;
        for (std::size_t i = std::size_t(0.3 * kRate); i < std::size_t(1.3 * kRate); ++i)
            sum += double(sound[i]) * sound[i];
        const double noteRms = std::sqrt(sum / kRate);
        const double noise = noteRms * std::pow(10.0, -15 / 20.0) / std::sqrt(2.0);
        test::addNoise(sound, noise, std::uint32_t(midi));
        test::addHum(sound, noise, kRate);
        EXPECT_EQ(midiNotes(listen(sound)), std::vector<int> { midi }) << "MIDI " << midi;
    }
}

TEST(NoteDetector, HearsTheLowEThroughHumAfterAHighNote)
{
    REQUIRE_FLUID_R3();
    // E2 on the nylon guitar after E4 was let go, with noise and hum 15 dB
    // below it: the hum's harmonics beat with the string's and its pitch
    // wavers by some 8 cents from hop to hop. Begun at places within a hop.
    auto sound = fluidR3().render(24, { { 0.2, 64, 1.3 }, { 1.7, 40, 1.0 } }, 3.0);
    const auto from = std::size_t(1.7 * kRate);
    double sum = 0;
    for (std::size_t i = from; i < from + std::size_t(kRate); ++i)
        sum += double(sound[i]) * sound[i];
    const double noise = std::sqrt(sum / kRate) * std::pow(10.0, -15 / 20.0) / std::sqrt(2.0);
    std::vector<float> hiss(sound.size() - from, 0.f);
    test::addNoise(hiss, noise, 40);
    test::addHum(hiss, noise, kRate);
    for (std::size_t i = 0; i < hiss.size(); ++i)
        sound[from + i] += hiss[i];
    for (std::size_t shift = 0; shift < 256; shift += 16) {
        auto shifted = test::silence(double(shift) / kRate, kRate);
        shifted.insert(shifted.end(), sound.begin(), sound.end());
        EXPECT_EQ(midiNotes(listen(shifted)), (std::vector<int> { 64, 40 }))
            << "begun " << shift << " samples in";
    }
}

TEST(NoteDetector, IgnoresWhatBeganBeforeTheIgnoredFrame)
{
    REQUIRE_FLUID_R3();
    // The program plays A3 itself for 0.8 s; the player answers E3 after it.
    const auto sound = fluidR3().render(29, { { 0.2, 57, 0.8 }, { 1.4, 52, 0.8 } }, 2.6);
    NoteDetector detector(kRate);
    detector.ignoreUntil(std::int64_t(1.2 * kRate));
    EXPECT_EQ(midiNotes(listen(detector, sound)), std::vector<int> { 52 });

    // Without it, both are heard.
    EXPECT_EQ(midiNotes(listen(sound)), (std::vector<int> { 57, 52 }));
}

TEST(NoteDetector, AnyBlockSizeHearsTheSame)
{
    auto sound = test::silence(0.3, kRate);
    test::mixAt(sound, test::pluck(frequencyOf(45), 0.8, kRate), 0.3, kRate);
    test::mixAt(sound, test::pluck(frequencyOf(62), 0.8, kRate), 1.2, kRate);
    std::vector<HeardNote> first;
    for (std::size_t block : { 1, 100, 256, 480, 4096, 100000 }) {
        NoteDetector detector(kRate);
        const Heard heard = listen(detector, sound, block);
        EXPECT_EQ(detector.frames(), std::int64_t(sound.size()));
        ASSERT_EQ(midiNotes(heard), (std::vector<int> { 45, 62 })) << "blocks of " << block;
        if (first.empty())
            first = heard.notes;
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(heard.notes[i].onsetFrame, first[i].onsetFrame);
            EXPECT_EQ(heard.notes[i].acceptedFrame, first[i].acceptedFrame);
        }
    }
    // An empty block is no trouble either.
    NoteDetector detector(kRate);
    const auto events = detector.feed({});
    EXPECT_TRUE(events.notes.empty());
    EXPECT_FALSE(events.reading);
}

TEST(NoteDetector, ReadsLevelAndCentsForTheTuner)
{
    // A2 tuned 20 cents sharp, as a steady tone at -20 dB.
    const double frequency = frequencyOf(45.2);
    std::vector<float> tone(kRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(
            0.1 * std::sqrt(2.0) * std::sin(2 * std::numbers::pi * frequency * double(i) / kRate));
    const Heard heard = listen(tone);
    ASSERT_FALSE(heard.readings.empty());
    const PitchReading& r = heard.readings.back();
    EXPECT_NEAR(r.levelDb, -20, 0.5);
    ASSERT_TRUE(r.frequency);
    EXPECT_NEAR(*r.frequency, frequency, 0.2);
    EXPECT_EQ(r.midiNote, 45);
    EXPECT_NEAR(r.cents, 20, 2);
}

TEST(NoteDetector, RefusesASampleRateItCannotListenAt)
{
    EXPECT_THROW(NoteDetector(0), std::invalid_argument);
    EXPECT_THROW(NoteDetector(-48000), std::invalid_argument);
    EXPECT_NO_THROW(NoteDetector(22050));
}

} // namespace
} // namespace fretlark
