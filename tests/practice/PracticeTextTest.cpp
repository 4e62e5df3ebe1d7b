// SPDX-License-Identifier: GPL-3.0-or-later
// The words of questions, shown and spoken.
#include "practice/PracticeText.h"
#include "NeckFacts.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using neck::scopeOf;

// An open string is named without a fret. Otherwise the string comes first and the fret follows as
// an ordinal, with 1st, 2nd and 3rd, but 11th and 12th.
TEST(PracticeText, PlacesAreNamedByStringAndOrdinalFret)
{
    struct Case {
        Place place;
        const char* words;
    };
    const Case cases[] = {
        { { 1, 0 }, "open 1st string" },
        { { 6, 0 }, "open 6th string" },
        { { 3, 1 }, "3rd string, 1st fret" },
        { { 2, 2 }, "2nd string, 2nd fret" },
        { { 4, 3 }, "4th string, 3rd fret" },
        { { 3, 5 }, "3rd string, 5th fret" },
        { { 5, 11 }, "5th string, 11th fret" },
        { { 6, 12 }, "6th string, 12th fret" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeWords(c.place), c.words);

    // placeList puts "the" before each place and joins them with "or", or with "and" when asked. A
    // single place takes no joiner.
    const std::vector<Place> two { { 1, 0 }, { 2, 5 } };
    EXPECT_EQ(placeList(two, false), "the open 1st string or the 2nd string, 5th fret");
    EXPECT_EQ(placeList(two, true), "the open 1st string and the 2nd string, 5th fret");
    // placeList takes a span, so a slice of the vector works too.
    EXPECT_EQ(placeList(std::span(two).first(1), false), "the open 1st string");
}

// Spoken words spell out sharp and flat, while labels use the signs. Stave and ear questions name
// the written octave, one above the sound.
TEST(PracticeText, QuestionsAreSpokenAndLabelled)
{
    struct Case {
        Exercise exercise;
        FindMode mode;
        Scope scope; // holding one question
        const char* spoken;
        const char* label;
    };
    // The 3rd string's 5th fret is C4 (written C5), its 11th F#4 (written F#5);
    // the 4th string's 4th fret is F#3 (written F#4).
    const Case cases[] = {
        { Exercise::NameTheNote, FindMode::OnString, scopeOf({ 3 }, 5, 5),
            "Name the note on the 3rd string, 5th fret", "C at 3rd string, 5th fret" },
        { Exercise::NameTheNote, FindMode::OnString, scopeOf({ 6 }, 0, 0),
            "Name the note on the open 6th string", "E at open 6th string" },
        { Exercise::FindTheNote, FindMode::OnString, scopeOf({ 3 }, 11, 11),
            "Find F sharp on the 3rd string", "F# on the 3rd string" },
        { Exercise::FindTheNote, FindMode::OnString, scopeOf({ 3 }, 11, 11, false, false),
            "Find G flat on the 3rd string", "Gb on the 3rd string" },
        { Exercise::FindTheNote, FindMode::EveryPlace, scopeOf({ 3 }, 11, 11), "Find every F sharp",
            "every F#" },
        { Exercise::ReadTheStave, FindMode::OnString, scopeOf({ 4 }, 4, 4),
            "Find the note on the stave: F sharp 4", "F#4" },
        { Exercise::ReadTheStave, FindMode::OnString, scopeOf({ 4 }, 4, 4, false, false),
            "Find the note on the stave: G flat 4", "Gb4" },
        { Exercise::ReadTheTab, FindMode::OnString, scopeOf({ 3 }, 5, 5),
            "Name the note on the tab: 3rd string, 5th fret", "C at 3rd string, 5th fret" },
        { Exercise::ByEar, FindMode::OnString, scopeOf({ 3 }, 11, 11), "Find the note you hear",
            "F#5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoken);
        // Each scope must hold exactly one question before front() is used.
        const auto pool = questionPool(c.exercise, c.mode, c.scope);
        ASSERT_EQ(pool.size(), 1u);
        EXPECT_EQ(questionSpoken(pool.front()), c.spoken);
        EXPECT_EQ(questionLabel(pool.front()), c.label);
    }
}

} // namespace
} // namespace fretlark
