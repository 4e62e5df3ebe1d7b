// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Question.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace fretlark {

// Picks the session's next question from its pool. The session reports each
// finished question, so that a chooser may weigh the questions by the
// learner's record.
class QuestionChooser {
public:
    virtual ~QuestionChooser() = default;

    // An index into the pool, which is never empty; not `last` (the question
    // just asked) when the pool holds another.
    virtual std::size_t next(std::span<const Question> pool, std::optional<std::size_t> last) = 0;
    // The question at that index was answered, rightly or not, in that many
    // milliseconds.
    virtual void answered(std::size_t index, bool right, std::int64_t milliseconds) = 0;
};

} // namespace fretlark
