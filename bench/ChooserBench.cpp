// SPDX-License-Identifier: GPL-3.0-or-later
// How long the adaptive chooser takes: to be built from 100,000 kept answers,
// and to choose the next question of the whole neck's pool (78 places) with
// that record behind it, answering each question as it goes.
#include "practice/AdaptiveChooser.h"
#include "practice/AnswerRecord.h"
#include "practice/Question.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace fretlark;
using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Answers to the questions of every exercise, a few seconds apart over a year,
// most of them to Name the note; a fifth of them wrong.
std::vector<AnswerRecord> keptAnswers(std::size_t count, std::int64_t start)
{
    std::vector<AnswerRecord> keys;
    for (Exercise exercise : kExercises)
        for (const Question& q : questionPool(exercise, FindMode::OnString, Scope {})) {
            AnswerRecord record;
            record.exercise = exercise;
            record.questionKey = questionKey(q);
            record.place = q.place;
            keys.push_back(record);
        }
    const std::size_t namePool
        = questionPool(Exercise::NameTheNote, FindMode::OnString, Scope {}).size();
    std::mt19937_64 random(7);
    std::vector<AnswerRecord> history;
    history.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        AnswerRecord record
            = keys[random() % 2 == 0 ? random() % namePool : random() % keys.size()];
        record.answeredAtMs = start + static_cast<std::int64_t>(i) * 300'000;
        record.right = random() % 5 != 0;
        record.answerMs = 800 + static_cast<std::int64_t>(random() % 6000);
        history.push_back(std::move(record));
    }
    // Kept in no particular order: the chooser sorts them.
    std::shuffle(history.begin(), history.end(), random);
    return history;
}

} // namespace

int main()
{
    constexpr std::size_t kAnswers = 100'000;
    constexpr int kDraws = 20'000;
    std::int64_t now = 1'800'000'000'000;
    std::vector<AnswerRecord> history = keptAnswers(kAnswers, now - 366LL * 24 * 3600 * 1000);
    const std::vector<Question> pool
        = questionPool(Exercise::NameTheNote, FindMode::OnString, Scope {});

    const auto built = Clock::now();
    AdaptiveChooser chooser(
        std::move(history), [&now] { return now; }, 1);
    const double buildUs = micros(Clock::now() - built);

    std::vector<double> samples;
    samples.reserve(kDraws);
    std::optional<std::size_t> last;
    std::uint64_t sum = 0;
    for (int draw = 0; draw < kDraws; ++draw) {
        const auto before = Clock::now();
        const std::size_t index = chooser.next(pool, last);
        samples.push_back(micros(Clock::now() - before));
        sum += index;
        chooser.answered(index, draw % 4 != 0, 1500 + draw % 3000);
        last = index;
        now += 4000;
    }
    std::sort(samples.begin(), samples.end());
    std::printf(
        "adaptive chooser, %zu kept answers, a pool of %zu questions\n", kAnswers, pool.size());
    std::printf("  built from the record: %.1f ms\n", buildUs / 1000);
    std::printf("  next(), %d draws: median %.1f us, p95 %.1f us, max %.1f us (checksum %llu)\n",
        kDraws, samples[samples.size() / 2], samples[samples.size() * 95 / 100], samples.back(),
        static_cast<unsigned long long>(sum));
    return 0;
}
