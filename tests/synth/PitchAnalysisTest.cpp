// SPDX-License-Identifier: GPL-3.0-or-later
// The listener's tools checked on sounds whose pitch is known by construction,
// so that a failing synthesizer test means the synthesizer, not the tools.
#include "PitchAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace fretlark::test {
namespace {

constexpr double kRate = 44100;

// A tone of `seconds` with the given amplitudes for harmonics 1, 2, 3...
std::vector<float> harmonicTone(double hz, std::vector<double> partials, double seconds = 0.2)
{
    std::vector<float> out(static_cast<std::size_t>(kRate * seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double v = 0;
        for (std::size_t h = 0; h < partials.size(); ++h)
            v += partials[h]
                * std::sin(2 * std::numbers::pi * hz * double(h + 1) * double(i) / kRate);
        out[i] = static_cast<float>(v);
    }
    return out;
}

struct ToneCase {
    const char* name;
    double hz;
    std::vector<double> partials;
};

class FundamentalOfTone : public ::testing::TestWithParam<ToneCase> { };

TEST_P(FundamentalOfTone, IsFoundWithinATenthOfAPercent)
{
    const ToneCase& c = GetParam();
    const auto tone = harmonicTone(c.hz, c.partials);
    EXPECT_NEAR(fundamentalFrequency(tone, kRate), c.hz, c.hz * 0.001);
}

INSTANTIATE_TEST_SUITE_P(Tones, FundamentalOfTone,
    ::testing::Values(ToneCase { "PureLowE", 82.41, { 1.0 } }, ToneCase { "PureA", 440.0, { 1.0 } },
        ToneCase { "PureHighE", 659.26, { 0.5 } },
        // Louder second and third harmonics, as in an overdriven guitar: the
        // pitch heard is still the fundamental, not an octave or a twelfth up.
        ToneCase { "WeakFundamental", 110.0, { 0.2, 1.0, 0.8, 0.3 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FundamentalFrequency, IsZeroWithoutAPeriod)
{
    const std::vector<float> silence(8192, 0.0f);
    EXPECT_EQ(fundamentalFrequency(silence, kRate), 0);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> noise(8192);
    for (float& s : noise)
        s = uniform(random);
    EXPECT_EQ(fundamentalFrequency(noise, kRate), 0);
}

TEST(Rms, OfAFullScaleSineIsOneOverRootTwo)
{
    EXPECT_NEAR(rms(harmonicTone(440, { 1.0 })), 1 / std::sqrt(2.0), 1e-3);
    EXPECT_EQ(rms({}), 0);
}

TEST(LoudestWindow, FindsTheBurstInSilence)
{
    std::vector<float> samples(10000, 0.0f);
    for (std::size_t i = 6000; i < 7000; ++i)
        samples[i] = 0.5f;
    const auto window = loudestWindow(samples, 1000);
    EXPECT_DOUBLE_EQ(rms(window), 0.5);
}

TEST(NoteFrequency, FollowsEqualTemperamentFromA440)
{
    EXPECT_DOUBLE_EQ(noteFrequency(69), 440.0);
    EXPECT_NEAR(noteFrequency(64), 329.63, 0.01);
    EXPECT_NEAR(noteFrequency(40), 82.41, 0.01);
}

} // namespace
} // namespace fretlark::test
