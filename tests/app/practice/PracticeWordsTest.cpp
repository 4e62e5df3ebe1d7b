// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeWords.h"

#include "practice/NameInput.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Each time in milliseconds gets two readings. The running clock shows tenths and cuts off the
// rest, so 3250 gives 00:03.2 and 59 999 gives 00:59.9. The time left rounds any started second
// up, so 3250 gives 00:04 and 59 999 gives 01:00. Minutes never wrap into hours, so 6 000 000 ms
// reads 100:00, and a negative time reads as zero in both.
TEST(PracticeWords, ClockAndTimeLeft)
{
    struct Case {
        std::int64_t ms;
        const char* clock;
        const char* left;
    };
    const Case cases[] = {
        { 0, "00:00.0", "00:00" },
        { 99, "00:00.0", "00:01" }, // a second begun counts for the time left
        { 3250, "00:03.2", "00:04" },
        { 59'999, "00:59.9", "01:00" },
        { 61'000, "01:01.0", "01:01" },
        { 180'000, "03:00.0", "03:00" },
        { 6'000'000, "100:00.0", "100:00" },
        { -5, "00:00.0", "00:00" },
    };
    for (const Case& c : cases) {
        // Streaming the milliseconds names the failing case in the test output.
        EXPECT_EQ(clockText(c.ms), c.clock) << c.ms;
        EXPECT_EQ(timeLeftText(c.ms), c.left) << c.ms;
    }
}

TEST(PracticeWords, StatusLineForEachKindOfLength)
{
    // A counted session: questionCount adds "of 10" after the question number, and the 4250 ms
    // elapsed prints as 00:04.2.
    SessionStatus counted;
    counted.questionNumber = 3;
    counted.questionCount = 10;
    counted.answered = 2;
    counted.right = 1;
    counted.streak = 0;
    counted.questionElapsed = 4250;
    EXPECT_EQ(statusLine(counted), "Question 3 of 10   Right: 1 of 2   Streak: 0   Time: 00:04.2");

    // Clearing questionCount and setting remaining makes the session timed. The "of N" goes away
    // and a "Left:" field appears, where 155 000 ms reads 02:35.
    SessionStatus timed = counted;
    timed.questionCount.reset();
    timed.remaining = 155'000;
    timed.streak = 1;
    EXPECT_EQ(
        statusLine(timed), "Question 3   Right: 1 of 2   Streak: 1   Time: 00:04.2   Left: 02:35");

    // With neither a count nor a time left, the session is endless and the line stops after Time.
    SessionStatus endless = timed;
    endless.remaining.reset();
    EXPECT_EQ(statusLine(endless), "Question 3   Right: 1 of 2   Streak: 1   Time: 00:04.2");
}

// Each case sets the exercise and find mode on one question placed at F#. Only the lines that ask
// the player to find a note spell out its name. The name-the-note, stave, tab and ear lines leave
// it out, because there the note is already shown or heard.
TEST(PracticeWords, QuestionLinesNeverGiveTheShownNoteAway)
{
    Question q;
    q.place = { 3, 11 }; // F#4, on the 3rd string's 11th fret
    q.name = { 'F', Accidental::Sharp };
    q.string = 3;
    struct Case {
        Exercise exercise;
        FindMode mode;
        const char* line;
        std::string hint;
    };
    const Case cases[] = {
        { Exercise::NameTheNote, FindMode::OnString, "Name the note on the marked key",
            std::string(kNameInputHelp) },
        { Exercise::FindTheNote, FindMode::OnString, "Find F# on the 3rd string", "Click its key" },
        { Exercise::FindTheNote, FindMode::EveryPlace,
            "Find every F# in the chosen strings and frets", "Click each of its keys" },
        { Exercise::ReadTheStave, FindMode::OnString, "Find the note on the stave, at its octave",
            "Click its key" },
        { Exercise::ReadTheTab, FindMode::OnString, "Name the note on the tab",
            std::string(kNameInputHelp) },
        { Exercise::ByEar, FindMode::OnString, "Find the note you hear, at its octave",
            "Click its key; Space plays the note again" },
    };
    for (const Case& c : cases) {
        q.exercise = c.exercise;
        q.findMode = c.mode;
        EXPECT_EQ(questionLine(q), c.line);
        EXPECT_EQ(answerHint(q), c.hint) << c.line;
    }
    // While listening, the keys' exercises are answered by playing too.
    const std::pair<Exercise, const char*> listening[] = {
        { Exercise::FindTheNote, "Click its key or play it" },
        { Exercise::ByEar, "Click its key or play it; Space plays the note again" },
        { Exercise::NameTheNote, kNameInputHelp.data() },
    };
    // Passing true as answerHint's second argument adds "or play it" to the key-clicking hints.
    // The naming hint stays the name input help unchanged.
    for (const auto& [exercise, hint] : listening) {
        q.exercise = exercise;
        q.findMode = FindMode::OnString;
        EXPECT_EQ(answerHint(q, true), hint);
    }
}

// Median and slowest times use the clock format, so 5500 ms reads 00:05.5. The missed answers are
// joined by ", " after "Missed: ", and summaryText joins the three lines with newlines.
TEST(PracticeWords, Summary)
{
    SessionSummary summary;
    summary.right = 7;
    summary.total = 10;
    summary.medianMs = 5500;
    summary.slowestMs = 10'000;
    Question a;
    Question b;
    summary.missed = { { a, "D at 3rd string, 7th fret" }, { b, "F#4" } };
    EXPECT_EQ(summaryHeadline(summary), "Finished: 7 of 10 right");
    EXPECT_EQ(summaryTimes(summary), "Median answer time: 00:05.5   Slowest: 00:10.0");
    EXPECT_EQ(summaryMissed(summary), "Missed: D at 3rd string, 7th fret, F#4");
    EXPECT_EQ(summaryText(summary),
        "Finished: 7 of 10 right\nMedian answer time: 00:05.5   Slowest: 00:10.0\n"
        "Missed: D at 3rd string, 7th fret, F#4");

    const SessionSummary none;
    // A default summary reads 0 of 0, and its time and missed lines fall back to fixed words.
    EXPECT_EQ(summaryText(none), "Finished: 0 of 0 right\nNo answer timed\nNothing missed");
}

} // namespace
} // namespace fretlark
