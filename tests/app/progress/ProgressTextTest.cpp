// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/ProgressText.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Milliseconds in a minute; the age cases below are built from it.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

// Seconds round half up to one decimal, so 1750 ms gives 1.8 and 1749 ms gives 1.7, and negative
// times clamp to 0.0. Percentages round half up, and 0 of 0 shows a dash instead of dividing by
// zero.
TEST(ProgressText, SecondsPercentagesAndAges)
{
    EXPECT_EQ(secondsText(1750), "1.8 s");
    EXPECT_EQ(secondsText(1749), "1.7 s");
    EXPECT_EQ(secondsText(0), "0.0 s");
    EXPECT_EQ(secondsText(61'960), "62.0 s");
    EXPECT_EQ(secondsText(-20), "0.0 s");

    EXPECT_EQ(percentText(3, 4), "75 %");
    EXPECT_EQ(percentText(2, 3), "67 %");
    EXPECT_EQ(percentText(1, 3), "33 %");
    EXPECT_EQ(percentText(1, 200), "1 %"); // 0.5 rounds up
    EXPECT_EQ(percentText(0, 0), "–");

    struct Case {
        std::int64_t ago;
        const char* text;
    };
    // The edges of each unit: up to 59 999 ms reads as "just now", kDay − 1 still counts as 23
    // hours, and days never roll over into a larger unit.
    const Case cases[] = {
        { -5 * kMinute, "just now" }, // a clock set back
        { 59'999, "just now" },
        { kMinute, "1 minute ago" },
        { 59 * kMinute, "59 minutes ago" },
        { 60 * kMinute, "1 hour ago" },
        { kDay - 1, "23 hours ago" },
        { kDay, "1 day ago" },
        { 2 * kDay + 5 * kMinute, "2 days ago" },
        { 400 * kDay, "400 days ago" },
    };
    // A fixed now; each case's time is measured back from it.
    const std::int64_t now = 1'800'000'000'000;
    for (const Case& c : cases)
        EXPECT_EQ(agoText(now - c.ago, now), c.text) << c.ago;
}

TEST(ProgressText, PlacesSoundUnderTheTuningKeptWithTheAnswers)
{
    // Strings run from 1, the highest (E4), to 6, the lowest (E2). So 6/0 is MIDI 40, 3/5 is G3 55
    // + 5 = 60, and 1/12 is E4 64 + 12 = 76.
    const std::string_view standard = "E2 A2 D3 G3 B3 E4";
    EXPECT_EQ(placeMidiNote({ 6, 0 }, standard), 40);
    EXPECT_EQ(placeMidiNote({ 3, 5 }, standard), 60); // C4
    EXPECT_EQ(placeMidiNote({ 1, 12 }, standard), 76);
    // Each string follows its own note in the tuning: dropped D puts the open 6th at 38, and E♭
    // tuning puts 6/3 at 39 + 3 = 42.
    EXPECT_EQ(placeMidiNote({ 6, 0 }, "D2 A2 D3 G3 B3 E4"), 38);
    EXPECT_EQ(placeMidiNote({ 6, 3 }, "Eb2 Ab2 Db3 Gb3 Bb3 Eb4"), 42);
    EXPECT_EQ(placeMidiNote({ 1, 0 }, "C#2 F#2 B2 E3 G#3 C#4"), 61);
    // Anything else is read as the standard tuning.
    for (std::string_view odd : { "", "E2 A2", "E2 A2 D3 G3 B3 E4 A4", "H2 A2 D3 G3 B3 E4",
             "E A D G B E", "E2 A2 D3 G3 B3 E44" })
        EXPECT_EQ(placeMidiNote({ 6, 1 }, odd), 41) << odd;
}

TEST(ProgressText, KeySummaryCarriesEveryFigure)
{
    const std::int64_t now = 1'800'000'000'000;
    // 9 right of 12 gives 75 %. The last-seen time is 2 days and a minute back, which reads as
    // whole days.
    const PlaceProgress known { { 3, 5 }, 12, 9, 1800, now - 2 * kDay - kMinute };
    EXPECT_EQ(placeSummary(known.place, "C", &known, now),
        "3rd string, 5th fret (C): 12 answers, 75 % right, median 1.8 s, last seen 2 days ago");

    // Without a median, the summary leaves the median out entirely. A single answer uses the
    // singular "answer".
    PlaceProgress once { { 1, 0 }, 1, 0, std::nullopt, now - 3 * kMinute };
    EXPECT_EQ(placeSummary(once.place, "E", &once, now),
        "Open 1st string (E): 1 answer, 0 % right, last seen 3 minutes ago");
    EXPECT_EQ(
        placeSummary({ 2, 7 }, "F#", nullptr, now), "2nd string, 7th fret (F#): not asked yet");
    // The title spells the note as it is given, here a flat.
    EXPECT_EQ(placeTitle({ 2, 7 }, "Gb"), "2nd string, 7th fret (Gb)");
}

TEST(ProgressText, ConfusionsAndTheExportName)
{
    EXPECT_EQ(confusionText({ "F#", "G", 5 }), "F# answered as G (5×)");
    // Month and day are padded to two digits.
    EXPECT_EQ(exportFileName(2026, 12, 13), "fretlark-answers-2026-12-13.csv");
    EXPECT_EQ(exportFileName(2027, 1, 2), "fretlark-answers-2027-01-02.csv");
}

} // namespace
} // namespace fretlark
