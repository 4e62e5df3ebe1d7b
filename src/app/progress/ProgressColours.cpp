// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/ProgressColours.h"

#include "app/progress/ProgressText.h"
#include "practice/ProgressReport.h"

#include <algorithm>
#include <cmath>

namespace fretlark {

namespace {

// Each channel moves in a straight line from one colour to the other and is rounded. For example,
// red 211 towards amber 245 at t = 0.5 gives 228. Clamping t makes values past either end stop at
// that end's colour.
Colour mix(Colour from, Colour to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return Colour::rgb(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b));
}

// Along low -> middle -> high: at or below low the first colour, at or above
// high the last.
Colour ramp(double x, double low, double middle, double high, Colour a, Colour b, Colour c)
{
    // Below low, t comes out negative and clamps to 0, giving a. Above high, t passes 1 and clamps
    // to 1, giving c.
    if (x <= middle)
        return mix(a, b, (x - low) / (middle - low));
    return mix(b, c, (x - middle) / (high - middle));
}

} // namespace

// For example, 0.6 right gives t = (0.6 − 0.5) / 0.25 = 0.4, so the colour is 40 % of the way from
// red to amber.
Colour accuracyColour(double rightShare)
{
    return ramp(
        rightShare, kAccuracyWeak, kAccuracyMiddle, 1.0, kWeakColour, kMiddleColour, kStrongColour);
}

// Lower is better here: a ratio of 1.2 gives t = 0.2 / 0.5 = 0.4, 40 % of the way from amber to
// red.
Colour speedColour(double timeRatio)
{
    return ramp(
        timeRatio, kSpeedStrong, 1.0, kSpeedWeak, kStrongColour, kMiddleColour, kWeakColour);
}

std::optional<std::int64_t> learnersMedianMs(const ProgressReport& report)
{
    // Keys without a median of their own are left out, so they do not count towards the learner's
    // median.
    std::vector<std::int64_t> medians;
    for (const PlaceProgress& place : report.places)
        if (place.medianMs)
            medians.push_back(*place.medianMs);
    if (medians.empty())
        return std::nullopt;
    const auto middle = medians.begin() + std::ptrdiff_t(medians.size() / 2);
    // nth_element puts the upper middle value at `middle`, with nothing larger before it and
    // nothing smaller after it.
    std::nth_element(medians.begin(), middle, medians.end());
    if (medians.size() % 2 == 1)
        return *middle;
    // With an even count the lower middle is the largest value before `middle`. For example, {4,
    // 1, 3, 2} gives 3 and 2, and (2 + 3) / 2 = 2, as integer division rounds down.
    const std::int64_t upper = *middle;
    const std::int64_t lower = *std::max_element(medians.begin(), middle);
    return (lower + upper) / 2;
}

Colour placeColour(
    const PlaceProgress* progress, MapMeasure measure, std::optional<std::int64_t> learnersMedian)
{
    // Grey on both maps when the key has no progress or no attempts.
    if (!progress || progress->attempts <= 0)
        return kNotAskedColour;
    if (measure == MapMeasure::Accuracy)
        return accuracyColour(double(progress->right) / progress->attempts);
    // On the speed map a key is also grey without its own median, or without a positive learner's
    // median, which keeps the division below defined.
    if (!progress->medianMs || !learnersMedian || *learnersMedian <= 0)
        return kNotAskedColour;
    return speedColour(double(*progress->medianMs) / double(*learnersMedian));
}

std::vector<LegendStop> legendStops(MapMeasure measure, std::optional<std::int64_t> learnersMedian)
{
    if (measure == MapMeasure::Accuracy)
        return {
            { 0.0, kWeakColour, "50 % right or less" },
            { 0.5, kMiddleColour, "75 %" },
            { 1.0, kStrongColour, "all right" },
        };
    // The middle caption shows the learner's median in seconds when there is one.
    const std::string usual
        = learnersMedian ? "your median, " + secondsText(*learnersMedian) : "your median";
    // The middle stop sits where the learner's median falls between the ends.
    const double middle = (1.0 - kSpeedStrong) / (kSpeedWeak - kSpeedStrong);
    return {
        { 0.0, kStrongColour, "faster" },
        { middle, kMiddleColour, usual },
        { 1.0, kWeakColour, "slower" },
    };
}

} // namespace fretlark
