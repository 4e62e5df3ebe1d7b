// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/PracticeSession.h"
#include "practice/Question.h"

#include <cstdint>
#include <string>

namespace fretlark {

// What the practice bar shows, as plain text.

// A time as minutes, seconds and tenths: "01:04.2" (tenths cut, not rounded).
std::string clockText(std::int64_t milliseconds);
// A time left as minutes and seconds, a second begun counting whole: "02:35".
std::string timeLeftText(std::int64_t milliseconds);

// The question as it is shown beside the keys, the stave or the tab. Unlike
// questionSpoken() it never names what the displays show: the stave's note
// or the tab's place.
std::string questionLine(const Question& question);

// What the learner answers with, under the question line; while listening
// the keys' exercises are answered by playing, too.
std::string answerHint(const Question& question, bool listening = false);

// "Question 3 of 10   Right: 2 of 2   Streak: 2   Time: 00:04.2", with
// "   Left: 02:35" for a timed session.
std::string statusLine(const SessionStatus& status);

// The summary of a session that has run its course.
std::string summaryHeadline(const SessionSummary& summary); // "Finished: 7 of 10 right"
// "Median answer time: 00:03.2   Slowest: 00:09.8"
std::string summaryTimes(const SessionSummary& summary);
std::string summaryMissed(const SessionSummary& summary); // "Missed: F#4, G#4"
// The three on lines of their own, for a message box.
std::string summaryText(const SessionSummary& summary);

} // namespace fretlark
