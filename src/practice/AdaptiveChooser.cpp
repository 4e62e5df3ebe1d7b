// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/AdaptiveChooser.h"

#include <algorithm>
#include <numeric>

namespace fretlark {

namespace {

std::string kindOf(const std::string& key) { return key.substr(0, key.find(' ')); }

// A double in [0, 1) from the engine's top 53 bits: the same on every
// standard library, unlike std::uniform_real_distribution.
double unitDraw(std::mt19937_64& engine) { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

} // namespace

AdaptiveChooser::AdaptiveChooser(std::vector<AnswerRecord> history,
    std::function<std::int64_t()> wallClockMs, std::uint64_t seed)
    : wallClockMs_(std::move(wallClockMs))
    , engine_(seed)
{
    // Folded oldest first; answers of the same moment keep their given order.
    std::vector<std::size_t> order(history.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return history[a].answeredAtMs < history[b].answeredAtMs;
    });
    records_.reserve(history.size() / 4 + 16);
    for (std::size_t i : order) {
        const AnswerRecord& answer = history[i];
        fold(answer.questionKey, answer.right, answer.answerMs, answer.answeredAtMs);
    }
}

void AdaptiveChooser::fold(
    const std::string& key, bool right, std::int64_t answerMs, std::int64_t atMs)
{
    if (key.empty())
        return;
    RunningMedian& rightMs = kinds_[kindOf(key)].rightMs;
    records_[key].fold(right, answerMs, atMs, rightMs.median());
    if (right)
        rightMs.add(answerMs);
}

void AdaptiveChooser::learnPool(std::span<const Question> pool)
{
    // Found again for every call, not cached by the pool's address: a pool
    // may change in place; a key and a hash lookup per question is cheap.
    slots_.clear();
    slots_.reserve(pool.size());
    for (const Question& question : pool) {
        const std::string key = questionKey(question);
        slots_.push_back({ &records_[key], &kinds_[kindOf(key)] });
    }
}

std::vector<double> AdaptiveChooser::weights(std::span<const Question> pool)
{
    learnPool(pool);
    const std::int64_t now = wallClockMs_();
    std::vector<double> result;
    result.reserve(slots_.size());
    for (const Slot& slot : slots_)
        result.push_back(questionWeight(*slot.record, slot.kind->rightMs.median(), now));
    return result;
}

std::size_t AdaptiveChooser::next(std::span<const Question> pool, std::optional<std::size_t> last)
{
    learnPool(pool);
    if (pool.size() <= 1)
        return 0;
    const std::int64_t now = wallClockMs_();
    weights_.resize(slots_.size());
    double total = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const bool skip = last && *last == i;
        weights_[i]
            = skip ? 0.0 : questionWeight(*slots_[i].record, slots_[i].kind->rightMs.median(), now);
        total += weights_[i];
    }
    double point = unitDraw(engine_) * total;
    // Every weight is above 0 but the last question's; this start is only for
    // a weight gone wrong.
    std::size_t chosen = last && *last == 0 ? 1 : 0;
    for (std::size_t i = 0; i < weights_.size(); ++i) {
        if (weights_[i] <= 0)
            continue;
        chosen = i; // the last one with a weight, should rounding run past the end
        if (point < weights_[i])
            break;
        point -= weights_[i];
    }
    return chosen;
}

void AdaptiveChooser::answered(std::size_t index, bool right, std::int64_t milliseconds)
{
    if (index >= slots_.size())
        return;
    RunningMedian& rightMs = slots_[index].kind->rightMs;
    slots_[index].record->fold(right, milliseconds, wallClockMs_(), rightMs.median());
    if (right)
        rightMs.add(milliseconds);
}

} // namespace fretlark
