// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/AnswerRecord.h"
#include "practice/Question.h"
#include "practice/Verdict.h"

#include <cstdint>

namespace fretlark {

// The answer to keep for a verdict on a question: the note asked and the
// name given in the scope's spelling (a clicked key's name too), answered at
// answeredAtMs on the wall clock after answerMs, under the question's tuning.
AnswerRecord verdictRecord(const Question& question, const Verdict& verdict, std::int64_t answerMs,
    std::int64_t answeredAtMs);

} // namespace fretlark
