// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/AdaptiveChooser.h"
#include "NeckFacts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fretlark {
namespace {

constexpr std::int64_t kNow = 1'800'000'000'000; // ms since 1970
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

// Name the note on the six open strings: question i is the open (i+1)th string.
std::vector<Question> openStrings()
{
    return questionPool(
        Exercise::NameTheNote, FindMode::OnString, neck::scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0));
}

struct Answer {
    bool right;
    std::int64_t ms; // answer time
    std::int64_t ago; // how long before kNow it was given
};

// Answers to one question, oldest first.
using Record = std::vector<Answer>;

Answer right(std::int64_t ms, std::int64_t ago) { return { true, ms, ago }; }
Answer miss(std::int64_t ms, std::int64_t ago) { return { false, ms, ago }; }

void keep(std::vector<AnswerRecord>& history, const std::string& key, const Record& record)
{
    for (const Answer& a : record) {
        AnswerRecord kept;
        kept.answeredAtMs = kNow - a.ago;
        kept.questionKey = key;
        kept.right = a.right;
        kept.answerMs = a.ms;
        history.push_back(kept);
    }
}

// A learner whose median right answer takes 2 s: ten of them on the 6th
// string's open note, which the comparisons leave alone.
std::vector<AnswerRecord> withSettledMedian()
{
    std::vector<AnswerRecord> history;
    Record steady;
    for (int i = 0; i < 10; ++i)
        steady.push_back(right(2000, 3 * kDay - i * kMinute));
    keep(history, questionKey(openStrings()[5]), steady);
    return history;
}

TEST(AdaptiveChooser, WeighsTheRecordTheRightWay)
{
    struct Case {
        const char* why;
        Record heavier; // the record of the 1st string's open note
        Record lighter; // of the 2nd string's
    };
    const std::int64_t h = 60 * kMinute;
    const Case cases[] = {
        { "a recent miss over an old one",
            { right(2000, 5 * h), right(2000, 4 * h), right(2000, 3 * h), miss(2000, 2 * h) },
            { miss(2000, 5 * h), right(2000, 4 * h), right(2000, 3 * h), right(2000, 2 * h) } },
        { "an old miss over none",
            { miss(2000, 5 * h), right(2000, 4 * h), right(2000, 3 * h), right(2000, 2 * h) },
            { right(2000, 5 * h), right(2000, 4 * h), right(2000, 3 * h), right(2000, 2 * h) } },
        { "a miss over a right answer", { right(2000, 3 * h), miss(2000, 2 * h) },
            { right(2000, 3 * h), right(2000, 2 * h) } },
        { "slow against the learner's median over fast", { right(3500, 3 * h), right(3500, 2 * h) },
            { right(1500, 3 * h), right(1500, 2 * h) } },
        { "slow over the median itself", { right(5000, 3 * h), right(5000, 2 * h) },
            { right(2000, 3 * h), right(2000, 2 * h) } },
        { "once right over many times right", { right(2000, 2 * h) },
            { right(2000, 5 * h), right(2000, 4 * h), right(2000, 3 * h), right(2000, 2 * h) } },
        { "never asked over asked and right", {}, { right(2000, 2 * h) } },
        { "never asked over anything asked", {}, { miss(9000, 2 * kMinute) } },
        { "never asked over slow, missed and long unseen", {},
            { right(9000, 41 * kDay), miss(9000, 40 * kDay) } },
        { "long unseen over just seen", { right(2000, 31 * kDay), right(2000, 30 * kDay) },
            { right(2000, 2 * kMinute), right(2000, kMinute) } },
        { "a week unseen over a day unseen", { right(2000, 8 * kDay), right(2000, 7 * kDay) },
            { right(2000, 2 * kDay), right(2000, kDay) } },
    };
    const auto pool = openStrings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<AnswerRecord> history = withSettledMedian();
        keep(history, questionKey(pool[0]), c.heavier);
        keep(history, questionKey(pool[1]), c.lighter);
        AdaptiveChooser chooser(
            history, [] { return kNow; }, 1);
        const std::vector<double> weights = chooser.weights(pool);
        ASSERT_EQ(weights.size(), pool.size());
        EXPECT_GT(weights[0], weights[1]);
        for (double w : weights)
            EXPECT_GT(w, 0.0);
    }
}

// The kept answers are folded by their time, not by their order in the record.
TEST(AdaptiveChooser, OrderOfTheKeptRecordDoesNotMatter)
{
    const auto pool = openStrings();
    std::vector<AnswerRecord> history = withSettledMedian();
    keep(history, questionKey(pool[0]), { right(2000, 3 * kDay), miss(4000, kDay) });
    std::vector<AnswerRecord> reversed(history.rbegin(), history.rend());
    AdaptiveChooser inOrder(
        history, [] { return kNow; }, 1);
    AdaptiveChooser backwards(
        reversed, [] { return kNow; }, 1);
    EXPECT_EQ(inOrder.weights(pool), backwards.weights(pool));
}

// Draws the first question many times over, so that the chooser's record
// does not change, and counts each.
std::map<std::size_t, int> countDraws(AdaptiveChooser& chooser, std::span<const Question> pool,
    std::optional<std::size_t> last, int n)
{
    std::map<std::size_t, int> counts;
    for (int i = 0; i < n; ++i)
        ++counts[chooser.next(pool, last)];
    return counts;
}

TEST(AdaptiveChooser, DrawsInProportionToTheWeights)
{
    const auto pool = openStrings();
    std::vector<AnswerRecord> history = withSettledMedian();
    keep(history, questionKey(pool[0]), { miss(3000, kMinute) });
    keep(history, questionKey(pool[1]), { right(6000, 2 * kDay) });
    keep(history, questionKey(pool[2]), { right(1500, kDay), right(1500, kMinute) });
    // pool[3] and pool[4] never asked; pool[5] well known.
    AdaptiveChooser chooser(
        history, [] { return kNow; }, 11);
    const std::vector<double> weights = chooser.weights(pool);
    constexpr int kDraws = 60'000;
    // For one seed the counts are fixed; a standard deviation here is at most
    // 0.002, so 0.01 is a wide margin.
    for (std::optional<std::size_t> last :
        { std::optional<std::size_t>(), std::optional<std::size_t>(3) }) {
        SCOPED_TRACE(last ? "after question 3" : "first question");
        const auto counts = countDraws(chooser, pool, last, kDraws);
        double total = 0;
        for (std::size_t i = 0; i < pool.size(); ++i)
            total += last == i ? 0 : weights[i];
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const double expected = last == i ? 0 : weights[i] / total;
            const double seen = counts.contains(i) ? counts.at(i) / double(kDraws) : 0.0;
            EXPECT_NEAR(seen, expected, 0.01) << "question " << i;
        }
    }
    // The weights are far apart, so the draw is not merely uniform.
    EXPECT_GT(*std::max_element(weights.begin(), weights.end()),
        20 * *std::min_element(weights.begin(), weights.end()));
}

TEST(AdaptiveChooser, TheSameSeedGivesTheSameQuestions)
{
    const auto pool = openStrings();
    AdaptiveChooser a(
        withSettledMedian(), [] { return kNow; }, 42);
    AdaptiveChooser b(
        withSettledMedian(), [] { return kNow; }, 42);
    AdaptiveChooser c(
        withSettledMedian(), [] { return kNow; }, 43);
    std::vector<std::size_t> drawsA, drawsB, drawsC;
    for (int i = 0; i < 50; ++i) {
        drawsA.push_back(a.next(pool, std::nullopt));
        drawsB.push_back(b.next(pool, std::nullopt));
        drawsC.push_back(c.next(pool, std::nullopt));
    }
    EXPECT_EQ(drawsA, drawsB);
    EXPECT_NE(drawsA, drawsC);
}

TEST(AdaptiveChooser, NeverAsksTheLastQuestionAgainWhileThereIsAnother)
{
    const auto all = openStrings();
    for (std::size_t size : { 2u, 3u, 6u }) {
        SCOPED_TRACE(size);
        const std::vector<Question> pool(all.begin(), all.begin() + static_cast<long>(size));
        // Question 0, never asked, outweighs the others by far, which were
        // answered right and fast many times: it is still not asked twice
        // running.
        std::vector<AnswerRecord> history;
        Record known;
        for (int i = 0; i < 8; ++i)
            known.push_back(right(1000, kMinute * (20 - i)));
        for (std::size_t i = 1; i < size; ++i)
            keep(history, questionKey(pool[i]), known);
        std::int64_t now = kNow;
        AdaptiveChooser chooser(
            history, [&now] { return now; }, 5);
        std::map<std::size_t, int> seen;
        std::optional<std::size_t> last;
        for (int draw = 0; draw < 300; ++draw) {
            const std::size_t next = chooser.next(pool, last);
            ASSERT_LT(next, pool.size());
            ASSERT_NE(std::optional(next), last) << "draw " << draw;
            ++seen[next];
            chooser.answered(next, draw % 3 != 0, 2500);
            now += 5000;
            last = next;
        }
        EXPECT_EQ(seen.size(), size);
        if (size == 2) {
            EXPECT_EQ(seen[0], 150); // strictly in turn
        }
    }
}

TEST(AdaptiveChooser, ASingleQuestionIsAskedAgain)
{
    const std::vector<Question> pool = { openStrings()[0] };
    AdaptiveChooser chooser(
        {}, [] { return kNow; }, 1);
    EXPECT_EQ(chooser.next(pool, std::nullopt), 0u);
    chooser.answered(0, true, 1000);
    EXPECT_EQ(chooser.next(pool, 0), 0u);
    EXPECT_EQ(chooser.next(pool, 0), 0u);
}

// Answers to other exercises, to places outside the pool and under no key at
// all leave every question of the pool as never asked, and the draws as
// with no record at all.
TEST(AdaptiveChooser, IgnoresAnswersToQuestionsOutsideThePool)
{
    const auto pool = openStrings();
    std::vector<AnswerRecord> history;
    const Record mixed = { miss(9000, kDay), right(500, kMinute), miss(200, 1) };
    for (const Question& q : questionPool(
             Exercise::ReadTheTab, FindMode::OnString, neck::scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0)))
        keep(history, questionKey(q), mixed);
    keep(history, "name s1f1", mixed);
    keep(history, "name s6f12", mixed);
    keep(history, "ear m40", mixed);
    keep(history, "", mixed);
    AdaptiveChooser withOthers(
        history, [] { return kNow; }, 9);
    AdaptiveChooser withNothing(
        {}, [] { return kNow; }, 9);
    const std::vector<double> weights = withOthers.weights(pool);
    EXPECT_EQ(weights, withNothing.weights(pool));
    for (double w : weights)
        EXPECT_EQ(w, weights[0]);
    std::optional<std::size_t> lastA, lastB;
    for (int i = 0; i < 40; ++i) {
        lastA = withOthers.next(pool, lastA);
        lastB = withNothing.next(pool, lastB);
        ASSERT_EQ(lastA, lastB) << "draw " << i;
    }
}

// Answers in the session are folded like kept ones: a chooser told them one by
// one weighs the pool as one built with them in its record.
TEST(AdaptiveChooser, AnswersInTheSessionCountLikeKeptOnes)
{
    const auto pool = openStrings();
    struct Step {
        std::size_t index;
        bool right;
        std::int64_t ms;
    };
    const Step steps[] = { { 0, false, 4000 }, { 1, true, 1500 }, { 2, true, 7000 },
        { 0, true, 3000 }, { 1, true, 1200 }, { 3, false, 2000 }, { 2, true, 2500 } };

    std::int64_t now = kNow;
    AdaptiveChooser live(
        {}, [&now] { return now; }, 2);
    const std::vector<double> before = live.weights(pool);
    std::vector<AnswerRecord> kept;
    for (const Step& step : steps) {
        now += 4000;
        live.next(pool, std::nullopt); // answered() speaks of the pool last given
        live.answered(step.index, step.right, step.ms);
        keep(kept, questionKey(pool[step.index]), { { step.right, step.ms, kNow - now } });
    }
    now += kDay;
    const std::vector<double> after = live.weights(pool);
    AdaptiveChooser rebuilt(
        kept, [&now] { return now; }, 2);
    const std::vector<double> expected = rebuilt.weights(pool);
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_DOUBLE_EQ(after[i], expected[i]) << "question " << i;

    // And they moved: the answered questions weigh less than before, the last
    // miss more than the fast right answers, the others are still unasked.
    for (std::size_t i : { 0u, 1u, 2u, 3u })
        EXPECT_LT(after[i], before[i]) << "question " << i;
    EXPECT_GT(after[3], after[1]);
    EXPECT_EQ(after[4], before[4]);
    EXPECT_EQ(after[5], before[5]);
}

TEST(AdaptiveChooser, AnswersOutsideThePoolGivenAreIgnored)
{
    const auto pool = openStrings();
    AdaptiveChooser chooser(
        {}, [] { return kNow; }, 3);
    chooser.answered(0, false, 1000); // before any pool
    const std::vector<double> before = chooser.weights(pool);
    chooser.next(pool, std::nullopt);
    chooser.answered(pool.size(), false, 1000);
    chooser.answered(99, true, 1000);
    EXPECT_EQ(chooser.weights(pool), before);
}

} // namespace
} // namespace fretlark
