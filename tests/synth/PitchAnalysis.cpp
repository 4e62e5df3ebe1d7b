// SPDX-License-Identifier: GPL-3.0-or-later
#include "PitchAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fretlark::test {

double rms(std::span<const float> samples)
{
    if (samples.empty())
        return 0;
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

double fundamentalFrequency(std::span<const float> x, double sampleRate, double minHz, double maxHz)
{
    // A dip of the normalised difference below this counts as a period.
    constexpr double kThreshold = 0.15;
    const auto minLag = static_cast<std::size_t>(sampleRate / maxHz);
    const auto maxLag = static_cast<std::size_t>(sampleRate / minHz) + 1;
    if (minLag < 2 || x.size() < 2 * maxLag)
        return 0;
    const std::size_t window = x.size() - maxLag;

    // Cumulative-mean-normalised squared difference between the signal and
    // itself shifted by each lag: near 0 at the period and its multiples.
    std::vector<double> d(maxLag + 1, 1.0);
    double runningSum = 0;
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        double diff = 0;
        for (std::size_t j = 0; j < window; ++j) {
            const double delta = double(x[j]) - x[j + lag];
            diff += delta * delta;
        }
        runningSum += diff;
        d[lag] = runningSum > 0 ? diff * double(lag) / runningSum : 1.0;
    }

    // The first dip below the threshold is the period; its multiples come later.
    std::size_t lag = minLag;
    while (lag < maxLag && d[lag] >= kThreshold)
        ++lag;
    if (lag >= maxLag)
        return 0;
    while (lag + 1 < maxLag && d[lag + 1] < d[lag])
        ++lag;

    // A parabola through the dip and its neighbours places it between samples.
    const double before = d[lag - 1], at = d[lag], after = d[lag + 1];
    const double curvature = before - 2 * at + after;
    const double offset = curvature > 0 ? 0.5 * (before - after) / curvature : 0;
    return sampleRate / (double(lag) + offset);
}

std::span<const float> loudestWindow(std::span<const float> samples, std::size_t length)
{
    if (samples.size() <= length)
        return samples;
    const std::size_t step = std::max<std::size_t>(1, length / 4);
    std::size_t best = 0;
    double bestRms = -1;
    for (std::size_t start = 0; start + length <= samples.size(); start += step) {
        const double level = rms(samples.subspan(start, length));
        if (level > bestRms) {
            bestRms = level;
            best = start;
        }
    }
    return samples.subspan(best, length);
}

double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

} // namespace fretlark::test
