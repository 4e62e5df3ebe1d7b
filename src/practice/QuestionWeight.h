// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace fretlark {

// A right answer slower than this many times the learner's median is slow.
inline constexpr double kSureRatio = 1.5;

// What the adaptive chooser remembers of one question (one questionKey()):
// folded answer by answer, oldest first, from the kept record and then from
// the session.
struct QuestionRecord {
    int answers = 0;
    double missRate = 0; // recency-weighted: the newest answer counts half
    // Right answers in a row that were not slow: at most kSureRatio times the
    // learner's median then (any, while there is no median).
    int sureInARow = 0;
    std::optional<double> logRightMs; // recency-weighted ln(ms) of its right answers
    std::int64_t lastAskedMs = 0; // wall clock of its newest answer

    // medianMs: the learner's median for this kind of question before this
    // answer, if known.
    void fold(
        bool right, std::int64_t answerMs, std::int64_t atMs, std::optional<std::int64_t> medianMs);
};

// How strongly a question asks to be chosen next, > 0:
//
//   weight = 0.05 + 3 * miss + slow * doubt * (1 + 2 * stale)
//
//   miss   the recency-weighted miss rate, 0 to 1: each answer moves it half
//          way to 1 (missed) or 0 (right), so a miss just now counts 1/2, one
//          three answers ago 1/16.
//   slow   its recent right answers' time over the learner's median for this
//          kind of question, between 0.5 and 4 (1 while either is unknown).
//   doubt  2^-n for n right answers in a row that were not slow (sureInARow,
//          n up to 8): a place answered right once is less sure than one
//          answered right five times, and counting it out slowly is no proof.
//   stale  the time since it was last asked, e / (e + 1 day): 0 just now, 1/2
//          after a day, nearly 1 after a month.
//   0.05   a floor, so that no question is ever left out.
//
// A question never asked counts as missed, as slow as can be, in doubt and
// unseen for ever (0.05 + 3 + 4 * 1 * 3): the largest weight there is. So the
// order is: never asked, then missed lately, then slow or unsure, then long
// unseen, and last the questions answered right and fast many times lately.
double questionWeight(
    const QuestionRecord& record, std::optional<std::int64_t> medianMs, std::int64_t nowMs);

} // namespace fretlark
