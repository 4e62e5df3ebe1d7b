// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/AnswerTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace fretlark {
namespace {

// Times are added in the listed order, which is often unsorted, so the median has to sort them.
TEST(AnswerTimes, MedianAndSlowestOfKnownTimes)
{
    struct Case {
        std::vector<std::int64_t> times;
        std::int64_t median;
        std::int64_t slowest;
    };
    // For an odd count the median is the middle value once sorted: 900, 900, 100, 5000, 900 sorts
    // to 100, 900, 900, 900, 5000, with 900 in the middle.
    const Case cases[] = {
        { { 700 }, 700, 700 },
        { { 300, 100, 200 }, 200, 300 },
        // An even count: the mean of the middle two, whatever the order.
        { { 400, 100, 300, 200 }, 250, 400 },
        { { 1, 2 }, 1, 2 }, // 1.5 rounded down
        { { 900, 900, 100, 5000, 900 }, 900, 5000 },
        { { 5000, 10, 20 }, 20, 5000 },
        { { 0, 0 }, 0, 0 },
    };
    for (const Case& c : cases) {
        AnswerTimes times;
        for (std::int64_t t : c.times)
            times.add(t);
        EXPECT_EQ(times.median(), c.median) << ::testing::PrintToString(c.times);
        EXPECT_EQ(times.slowest(), c.slowest) << ::testing::PrintToString(c.times);
    }
}

// With no times both results are empty optionals, not zero, since the case of { 0, 0 } above uses
// zero as a real time.
TEST(AnswerTimes, NothingBeforeTheFirstAnswer)
{
    const AnswerTimes times;
    EXPECT_FALSE(times.median().has_value());
    EXPECT_FALSE(times.slowest().has_value());
}

} // namespace
} // namespace fretlark
