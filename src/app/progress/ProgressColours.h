// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Colour.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fretlark {

struct PlaceProgress;
struct ProgressReport;

// What the neck map colours its keys by.
enum class MapMeasure { Accuracy, Speed };

// Keys never asked, or without a timed answer on the speed map.
inline constexpr Colour kNotAskedColour = Colour::rgb(176, 176, 176);
inline constexpr Colour kWeakColour = Colour::rgb(211, 47, 47); // red
inline constexpr Colour kMiddleColour = Colour::rgb(245, 166, 35); // amber
inline constexpr Colour kStrongColour = Colour::rgb(56, 158, 64); // green

// Red at half right or less, amber at three in four, green when all are right.
inline constexpr double kAccuracyWeak = 0.5;
inline constexpr double kAccuracyMiddle = 0.75;
// A key's median time against the learner's own: green at three quarters of it
// or faster, amber at it, red at one and a half times it or slower.
inline constexpr double kSpeedStrong = 0.75;
inline constexpr double kSpeedWeak = 1.5;

Colour accuracyColour(double rightShare); // 0 to 1
Colour speedColour(double timeRatio); // the key's median over the learner's

// The learner's usual answer time: the median of the keys' medians, each key
// counting once however often it was asked, so that a few keys asked often do
// not set the scale for all.
std::optional<std::int64_t> learnersMedianMs(const ProgressReport& report);

// A key's colour on the map; nullptr: never asked.
Colour placeColour(
    const PlaceProgress* progress, MapMeasure measure, std::optional<std::int64_t> learnersMedian);

// The legend's gradient: its stops from 0 (left) to 1 (right) with captions.
struct LegendStop {
    double position = 0;
    Colour colour;
    std::string caption;
};
std::vector<LegendStop> legendStops(MapMeasure measure, std::optional<std::int64_t> learnersMedian);

} // namespace fretlark
