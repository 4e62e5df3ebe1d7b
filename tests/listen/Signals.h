// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace fretlark::test {

// Generated sounds for the detector's tables: a plucked string with its
// harmonics and decay, white noise, and mains hum.
inline std::vector<float> pluck(
    double frequency, double seconds, int sampleRate, double amplitude = 0.3)
{
    std::vector<float> out(std::size_t(seconds * sampleRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        double v = 0;
        // A plucked string's upper harmonics are strong and die away first.
        for (int h = 1; h <= 8; ++h)
            v += std::exp(-t * (1.5 + h)) / h * std::sin(2 * std::numbers::pi * frequency * h * t);
        const double attack = std::min(1.0, t / 0.004);
        out[i] = float(amplitude * attack * v);
    }
    return out;
}

inline std::vector<float> silence(double seconds, int sampleRate)
{
    return std::vector<float>(std::size_t(seconds * sampleRate), 0.f);
}

inline void addNoise(std::vector<float>& into, double rms, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> gauss(0.f, float(rms));
    for (float& s : into)
        s += gauss(random);
}

inline void addHum(std::vector<float>& into, double rms, int sampleRate)
{
    for (std::size_t i = 0; i < into.size(); ++i) {
        const double t = double(i) / sampleRate;
        // 50 Hz with the odd harmonics a transformer adds.
        into[i] += float(rms * std::sqrt(2.0)
            * (0.85 * std::sin(2 * std::numbers::pi * 50 * t)
                + 0.45 * std::sin(2 * std::numbers::pi * 150 * t)
                + 0.25 * std::sin(2 * std::numbers::pi * 250 * t)));
    }
}

inline void mixAt(
    std::vector<float>& into, const std::vector<float>& sound, double at, int sampleRate)
{
    const auto start = std::size_t(at * sampleRate);
    if (into.size() < start + sound.size())
        into.resize(start + sound.size(), 0.f);
    for (std::size_t i = 0; i < sound.size(); ++i)
        into[start + i] += sound[i];
}

} // namespace fretlark::test
