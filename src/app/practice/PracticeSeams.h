// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/practice/Alarm.h"
#include "practice/AnswerRecord.h"
#include "practice/MonotonicClock.h"
#include "practice/QuestionChoice.h"
#include "practice/QuestionChooser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fretlark {

// What a new session's chooser is made from.
struct ChooserInput {
    QuestionChoice choice = QuestionChoice::Adaptive; // the Practice menu's
    // The kept answers of the session's exercise, for an adaptive choice;
    // empty for a uniform one, or when none are kept.
    std::vector<AnswerRecord> history;
};

// What practice takes from outside, so that a test repeats a session: the
// choice of questions, the clocks, and the waits. Each left empty is the
// real one.
struct PracticeSeams {
    // A chooser for each new session; empty: by the choice, the adaptive
    // chooser on the history or every question equally likely, from a random
    // seed.
    std::function<std::unique_ptr<QuestionChooser>(ChooserInput)> chooser {};
    MonotonicClock clock {}; // empty: steadyMilliseconds
    AlarmFactory alarms {}; // empty: Qt timers
    // The time the answers are kept with, ms since 1970-01-01 UTC; empty:
    // the system's clock.
    std::function<std::int64_t()> wallClock {};
};

} // namespace fretlark
