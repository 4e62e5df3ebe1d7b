// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/RunningMedian.h"
#include "practice/AnswerTimes.h"

#include <gtest/gtest.h>

#include <random>

namespace fretlark {
namespace {

TEST(RunningMedian, NothingBeforeTheFirstValue)
{
    EXPECT_FALSE(RunningMedian().median().has_value());
}

// After every value the same median as AnswerTimes, which sorts them all:
// times in and out of order, repeated, and an even count rounded down.
TEST(RunningMedian, AgreesWithTheSortedMedianAsItGrows)
{
    const std::vector<std::vector<std::int64_t>> sequences = {
        { 700 },
        { 1, 2 },
        { 400, 100, 300, 200 },
        { 900, 900, 100, 5000, 900, 900 },
        { 5, 4, 3, 2, 1, 0 },
        { 0, 1, 2, 3, 4, 5, 6 },
    };
    std::vector<std::vector<std::int64_t>> all = sequences;
    std::mt19937 random(3);
    std::vector<std::int64_t> shuffled;
    for (int i = 0; i < 1000; ++i)
        shuffled.push_back(random() % 20'000);
    all.push_back(shuffled);
    for (const auto& sequence : all) {
        RunningMedian running;
        AnswerTimes sorted;
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            running.add(sequence[i]);
            sorted.add(sequence[i]);
            ASSERT_EQ(running.median(), sorted.median())
                << "after " << i + 1 << " of " << ::testing::PrintToString(sequence);
        }
        EXPECT_EQ(running.size(), sequence.size());
    }
}

} // namespace
} // namespace fretlark
