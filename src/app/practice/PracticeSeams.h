// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/practice/Alarm.h"
#include "practice/MonotonicClock.h"
#include "practice/QuestionChooser.h"

#include <functional>
#include <memory>

namespace fretlark {

// What practice takes from outside, so that a test repeats a session: the
// choice of questions, the clock the answers are timed on, and the waits.
// Each left empty is the real one.
struct PracticeSeams {
    // A chooser for each new session; empty: every question equally likely,
    // from a random seed.
    std::function<std::unique_ptr<QuestionChooser>()> chooser {};
    MonotonicClock clock {}; // empty: steadyMilliseconds
    AlarmFactory alarms {}; // empty: Qt timers
};

} // namespace fretlark
