// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/UniformChooser.h"
#include "NeckFacts.h"

#include <gtest/gtest.h>

#include <map>

namespace fretlark {
namespace {

// Checks UniformChooser's draws over pools cut from the six open-string questions to a given size.
// The draws must never repeat the last index when another exists, must reach every index, and must
// allow any index first. A lone question must be asked again, and two choosers with the same seed
// must draw the same sequence.
std::vector<Question> poolOf(int count)
{
    // The open strings from the 1st: one question per place.
    std::vector<Question> pool = questionPool(
        Exercise::NameTheNote, FindMode::OnString, neck::scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0));
    // Callers pass 1 to 6, so the pool keeps only the first open strings.
    pool.resize(count);
    return pool;
}

TEST(UniformChooser, NeverRepeatsTheLastQuestionAndReachesAllTheOthers)
{
    for (int size : { 2, 3, 6 }) {
        SCOPED_TRACE(size);
        const auto pool = poolOf(size);
        // A fixed seed makes a failing draw repeatable.
        UniformChooser chooser(std::mt19937(7));
        std::map<std::size_t, int> seen;
        std::optional<std::size_t> last;
        for (int draw = 0; draw < 600; ++draw) {
            const std::size_t next = chooser.next(pool, last);
            ASSERT_LT(next, pool.size());
            // On the first draw last is empty, so any index passes this check.
            ASSERT_NE(std::optional(next), last) << "draw " << draw;
            ++seen[next];
            last = next;
        }
        // With 600 draws, every index must have come up at least once.
        EXPECT_EQ(seen.size(), pool.size());
    }
}

TEST(UniformChooser, ChoosesAnyQuestionFirst)
{
    const auto pool = poolOf(6);
    std::map<std::size_t, int> seen;
    for (unsigned seed = 0; seed < 200; ++seed)
        ++seen[UniformChooser(std::mt19937(seed)).next(pool, std::nullopt)];
    EXPECT_EQ(seen.size(), pool.size());
}

TEST(UniformChooser, ASingleQuestionIsAskedAgain)
{
    const auto pool = poolOf(1);
    UniformChooser chooser(std::mt19937(1));
    EXPECT_EQ(chooser.next(pool, std::nullopt), 0u);
    // With one question, a last of 0 still yields 0, so the no-repeat rule gives way.
    EXPECT_EQ(chooser.next(pool, 0), 0u);
}

TEST(UniformChooser, TheSameSeedGivesTheSameQuestions)
{
    const auto pool = poolOf(6);
    UniformChooser a(std::mt19937(42));
    UniformChooser b(std::mt19937(42));
    std::optional<std::size_t> lastA, lastB;
    for (int draw = 0; draw < 50; ++draw) {
        lastA = a.next(pool, lastA);
        lastB = b.next(pool, lastB);
        ASSERT_EQ(lastA, lastB) << "draw " << draw;
    }
}

} // namespace
} // namespace fretlark
