// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/ProgressColours.h"

#include "practice/ProgressReport.h"

#include <QColor>

#include <gtest/gtest.h>

namespace fretlark {

void PrintTo(const Colour& c, std::ostream* out)
{
    *out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

namespace {

TEST(ProgressColours, AccuracyRunsFromRedThroughAmberToGreen)
{
    EXPECT_EQ(accuracyColour(0.0), kWeakColour);
    EXPECT_EQ(accuracyColour(0.5), kWeakColour);
    EXPECT_EQ(accuracyColour(0.75), kMiddleColour);
    EXPECT_EQ(accuracyColour(1.0), kStrongColour);
    // Halfway between red and amber: each channel halfway, to the nearest unit.
    EXPECT_EQ(accuracyColour(0.625), Colour::rgb(228, 107, 41));
    // Better never looks worse: the hue turns steadily from red to green.
    const auto hue = [](Colour c) { return QColor(c.r, c.g, c.b).hueF(); };
    double previous = hue(accuracyColour(0.5));
    for (int percent = 52; percent <= 100; percent += 2) {
        const double h = hue(accuracyColour(percent / 100.0));
        EXPECT_GT(h, previous) << percent;
        previous = h;
    }
}

TEST(ProgressColours, SpeedIsGreenWhenFasterThanUsualAndRedWhenSlower)
{
    EXPECT_EQ(speedColour(0.3), kStrongColour);
    EXPECT_EQ(speedColour(0.75), kStrongColour);
    EXPECT_EQ(speedColour(1.0), kMiddleColour);
    EXPECT_EQ(speedColour(1.5), kWeakColour);
    EXPECT_EQ(speedColour(4.0), kWeakColour);
}

TEST(ProgressColours, LearnersMedianIsTheMedianOfTheKeysMedians)
{
    ProgressReport report;
    EXPECT_FALSE(learnersMedianMs(report));
    const auto place = [](int string, std::optional<std::int64_t> median, int attempts = 1) {
        return PlaceProgress { { string, 0 }, attempts, 0, median, 0 };
    };
    // A key asked a hundred times counts once; a key without a time not at all.
    report.places = { place(1, 3000, 100), place(2, 1000), place(3, std::nullopt), place(4, 2000) };
    EXPECT_EQ(learnersMedianMs(report), 2000);
    report.places.push_back(place(5, 5000));
    EXPECT_EQ(learnersMedianMs(report), 2500); // even: halfway between the middle two
}

TEST(ProgressColours, KeysNeverAskedOrUntimedAreGrey)
{
    const PlaceProgress threeOfFour { { 3, 5 }, 4, 3, 1800, 0 };
    EXPECT_EQ(placeColour(nullptr, MapMeasure::Accuracy, 1800), kNotAskedColour);
    EXPECT_EQ(placeColour(nullptr, MapMeasure::Speed, 1800), kNotAskedColour);
    EXPECT_EQ(placeColour(&threeOfFour, MapMeasure::Accuracy, 1800), kMiddleColour);
    EXPECT_EQ(placeColour(&threeOfFour, MapMeasure::Speed, 1200), kWeakColour);
    EXPECT_EQ(placeColour(&threeOfFour, MapMeasure::Speed, 3600), kStrongColour);

    PlaceProgress untimed = threeOfFour;
    untimed.medianMs.reset();
    EXPECT_EQ(placeColour(&untimed, MapMeasure::Accuracy, 1800), kMiddleColour);
    EXPECT_EQ(placeColour(&untimed, MapMeasure::Speed, 1800), kNotAskedColour);
    EXPECT_EQ(placeColour(&threeOfFour, MapMeasure::Speed, std::nullopt), kNotAskedColour);
    PlaceProgress none = threeOfFour;
    none.attempts = none.right = 0;
    EXPECT_EQ(placeColour(&none, MapMeasure::Accuracy, 1800), kNotAskedColour);
}

TEST(ProgressColours, LegendMatchesTheColoursAndNamesTheLearnersMedian)
{
    for (MapMeasure measure : { MapMeasure::Accuracy, MapMeasure::Speed }) {
        const auto stops = legendStops(measure, 1800);
        ASSERT_EQ(stops.size(), 3u);
        EXPECT_EQ(stops.front().position, 0.0);
        EXPECT_EQ(stops.back().position, 1.0);
        // The middle stop's colour is what a key at the middle value gets.
        const PlaceProgress middle { { 1, 1 }, 4, 3, 1800, 0 };
        EXPECT_EQ(stops[1].colour, placeColour(&middle, measure, 1800));
    }
    EXPECT_EQ(legendStops(MapMeasure::Speed, 1800)[1].caption, "your median, 1.8 s");
    EXPECT_EQ(legendStops(MapMeasure::Speed, std::nullopt)[1].caption, "your median");
    // On the speed legend the amber stop sits where the median falls.
    EXPECT_DOUBLE_EQ(legendStops(MapMeasure::Speed, 1800)[1].position, 1.0 / 3.0);
}

} // namespace
} // namespace fretlark
