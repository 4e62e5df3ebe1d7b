// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/AnswerRecord.h"
#include "practice/QuestionChooser.h"
#include "practice/QuestionWeight.h"
#include "practice/RunningMedian.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace fretlark {

// Chooses the next question at random, each with the chance of its weight
// (questionWeight(): never asked, missed lately, slow against the learner's own
// median, unsure, long unseen), never the question just asked while the pool
// holds another.
//
// What it knows of a question is found by questionKey(), so the kept answers
// of any exercise may be given: those whose key is not in the pool are never
// looked at again. Answers in the session are folded into the same records,
// at the wall clock's time. The learner's median is taken per kind of question
// (the key's first word: "name", "tab", "find-string", ...), over the right
// answers, kept and in the session.
//
// The records are built once, here; next() then costs a weight per question
// of the pool, whatever the length of the history.
class AdaptiveChooser : public QuestionChooser {
public:
    // wallClockMs: ms since 1970-01-01 UTC, as AnswerRecord::answeredAtMs.
    AdaptiveChooser(std::vector<AnswerRecord> history, std::function<std::int64_t()> wallClockMs,
        std::uint64_t seed);

    std::size_t next(std::span<const Question> pool, std::optional<std::size_t> last) override;
    // An index of the pool last given to next(); others are ignored.
    void answered(std::size_t index, bool right, std::int64_t milliseconds) override;

    // The weight of each question of the pool, now.
    std::vector<double> weights(std::span<const Question> pool);

private:
    struct Kind {
        RunningMedian rightMs;
    };
    struct Slot {
        QuestionRecord* record;
        Kind* kind;
    };

    void fold(const std::string& key, bool right, std::int64_t answerMs, std::int64_t atMs);
    void learnPool(std::span<const Question> pool);

    std::function<std::int64_t()> wallClockMs_;
    std::mt19937_64 engine_;
    // Node-based maps: the slots' pointers stay valid as they grow.
    std::unordered_map<std::string, QuestionRecord> records_;
    std::unordered_map<std::string, Kind> kinds_;
    // Where the records are of the questions of the pool last seen.
    std::vector<Slot> slots_;
    std::vector<double> weights_;
};

} // namespace fretlark
