// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeWords.h"

#include "fretboard/AccessibleText.h"
#include "practice/NameInput.h"

#include <algorithm>
#include <cstdio>

namespace fretlark {

namespace {

// Formats the practice bar's texts from session values: clock times, the question line, the answer
// hint, the status line and the three-line summary. Minutes and seconds are zero-padded through
// twoDigits, and a negative time shows as zero.
std::string twoDigits(std::int64_t n)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(n));
    return text;
}

} // namespace

std::string clockText(std::int64_t milliseconds)
{
    // Tenths are truncated: 64250 ms gives 64 s, shown as 01:04, and a tenth digit of 250 / 100 =
    // 2, so "01:04.2". Minutes are not capped and widen past 99.
    const std::int64_t ms = std::max<std::int64_t>(0, milliseconds);
    const std::int64_t seconds = ms / 1000;
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60) + "."
        + std::to_string(ms % 1000 / 100);
}

std::string timeLeftText(std::int64_t milliseconds)
{
    // Adding 999 before dividing rounds up, so 154001 ms shows as 155 s, or 02:35, and only 0 ms
    // or less shows 00:00.
    const std::int64_t seconds = (std::max<std::int64_t>(0, milliseconds) + 999) / 1000;
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

std::string questionLine(const Question& question)
{
    switch (question.exercise) {
    case Exercise::NameTheNote:
        return "Name the note on the marked key";
    case Exercise::FindTheNote:
        if (question.asksEveryPlace())
            return "Find every " + question.name.text() + " in the chosen strings and frets";
        return "Find " + question.name.text() + " on the " + stringName(question.string);
    case Exercise::ReadTheStave:
        return "Find the note on the stave, at its octave";
    case Exercise::ReadTheTab:
        return "Name the note on the tab";
    case Exercise::ByEar:
        return "Find the note you hear, at its octave";
    }
    return {};
}

std::string answerHint(const Question& question, bool listening)
{
    // Name exercises always get the typed-name help, whatever listening is; only the key exercises
    // mention playing.
    if (answerKind(question.exercise) == AnswerKind::Name)
        return std::string(kNameInputHelp);
    const std::string orPlay = listening ? " or play it" : "";
    if (question.exercise == Exercise::ByEar)
        return "Click its key" + orPlay + "; Space plays the note again";
    return question.asksEveryPlace() ? "Click each of its keys" + orPlay : "Click its key" + orPlay;
}

std::string statusLine(const SessionStatus& status)
{
    std::string line = "Question " + std::to_string(status.questionNumber);
    // A session without a question count leaves out "of N", and one without remaining time leaves
    // out the Left part.
    if (status.questionCount)
        line += " of " + std::to_string(*status.questionCount);
    line += "   Right: " + std::to_string(status.right) + " of " + std::to_string(status.answered);
    line += "   Streak: " + std::to_string(status.streak);
    line += "   Time: " + clockText(status.questionElapsed);
    if (status.remaining)
        line += "   Left: " + timeLeftText(*status.remaining);
    return line;
}

std::string summaryHeadline(const SessionSummary& summary)
{
    return "Finished: " + std::to_string(summary.right) + " of " + std::to_string(summary.total)
        + " right";
}

std::string summaryTimes(const SessionSummary& summary)
{
    // Both times must be present; if either is missing, the line says that no answer was timed.
    if (!summary.medianMs || !summary.slowestMs)
        return "No answer timed";
    return "Median answer time: " + clockText(*summary.medianMs)
        + "   Slowest: " + clockText(*summary.slowestMs);
}

std::string summaryMissed(const SessionSummary& summary)
{
    if (summary.missed.empty())
        return "Nothing missed";
    std::string line = "Missed: ";
    // Labels are joined with a comma before each label after the first.
    for (std::size_t i = 0; i < summary.missed.size(); ++i)
        line += (i > 0 ? ", " : "") + summary.missed[i].label;
    return line;
}

std::string summaryText(const SessionSummary& summary)
{
    return summaryHeadline(summary) + "\n" + summaryTimes(summary) + "\n" + summaryMissed(summary);
}

} // namespace fretlark
