// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// How a session picks its next question.
enum class QuestionChoice {
    Adaptive, // weighed by the learner's kept answers: the weak ones more often
    Uniform, // every question equally likely
};

} // namespace fretlark
