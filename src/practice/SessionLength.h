// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace fretlark {

// When a practice session ends: after a number of questions, after a time, or
// when the learner stops it.
struct SessionLength {
    enum class Kind { Questions, Time, Endless };

    Kind kind = Kind::Endless;
    int questions = 0; // Kind::Questions: how many questions are asked
    std::int64_t milliseconds = 0; // Kind::Time: how long the session runs

    static SessionLength questionCount(int count) { return { Kind::Questions, count, 0 }; }
    static SessionLength minutes(int minutes) { return { Kind::Time, 0, minutes * 60'000LL }; }
    static SessionLength endless() { return {}; }
};

// The lengths the window offers.
inline constexpr std::array kQuestionCountChoices = { 10, 20, 50 };
inline constexpr std::array kMinuteChoices = { 1, 3, 5 };

} // namespace fretlark
