// SPDX-License-Identifier: GPL-3.0-or-later
// Judging one answer, and what the window shows and says of it.
#include "practice/Verdict.h"
#include "NeckFacts.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using neck::scopeOf;

// Checks judgeName and judgePlace on questions from narrow scopes: the outcome, whether the
// question is done, the chosen name or place, the right places, and the shown and spoken text. It
// covers typed names, single clicks, and the every-place mode. In that mode the caller carries the
// places found so far from one click to the next. onlyQuestion expects the scope to hold exactly
// one question and returns it.
Question onlyQuestion(Exercise exercise, FindMode mode, const Scope& scope)
{
    const auto pool = questionPool(exercise, mode, scope);
    EXPECT_EQ(pool.size(), 1u);
    return pool.front();
}

// F# at the 3rd string's 11th fret (G3 + 11), the only place in the scope.
Question fSharpOn3rd(Exercise exercise, bool sharps = true)
{
    // String 3 at fret 11 only, naturals off: G3 is MIDI 55, plus 11 gives 66, pitch class 6,
    // shown as F# with sharps or Gb without.
    return onlyQuestion(exercise, FindMode::OnString, scopeOf({ 3 }, 11, 11, false, sharps));
}

TEST(Verdict, TypedNames)
{
    struct Case {
        bool sharps;
        NoteName typed;
        Outcome outcome;
        const char* text;
        const char* spoken;
    };
    // A typed Gb is right for F#, because names match by pitch. The verdict text always spells the
    // note the scope's way, not the way it was typed.
    const Case cases[] = {
        { true, { 'F', Accidental::Sharp }, Outcome::Right, "Right: F#", "Right: F sharp" },
        { true, { 'G', Accidental::Flat }, Outcome::Right, "Right: F#", "Right: F sharp" },
        { false, { 'F', Accidental::Sharp }, Outcome::Right, "Right: Gb", "Right: G flat" },
        { true, { 'G', Accidental::Natural }, Outcome::Wrong, "It is F#, not G",
            "Wrong: it is F sharp, not G" },
        { false, { 'F', Accidental::Natural }, Outcome::Wrong, "It is Gb, not F",
            "Wrong: it is G flat, not F" },
    };
    // Both exercises that take a typed name must give the same verdicts.
    for (Exercise exercise : { Exercise::NameTheNote, Exercise::ReadTheTab }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const Verdict verdict = judgeName(fSharpOn3rd(exercise, c.sharps), c.typed);
            EXPECT_EQ(verdict.outcome, c.outcome);
            EXPECT_TRUE(verdict.questionDone);
            EXPECT_EQ(verdict.chosenName, c.typed);
            // A typed answer chooses no place, yet the verdict still lists where the note is.
            EXPECT_FALSE(verdict.chosenPlace.has_value());
            EXPECT_EQ(verdict.rightPlaces, (std::vector<Place> { { 3, 11 } }));
            EXPECT_EQ(verdict.text, c.text);
            EXPECT_EQ(verdict.spoken, c.spoken);
        }
    }
}

TEST(Verdict, ClickedKeysForOneAnswer)
{
    const Question onString = fSharpOn3rd(Exercise::FindTheNote);
    // E4 sounds at three places and is written E5.
    const Question stave
        = onlyQuestion(Exercise::ReadTheStave, FindMode::OnString, scopeOf({ 1 }, 0, 0));
    // Naturals off and flats on, so clicked notes off the staff are named in flats, such as Bb.
    const Question ear
        = onlyQuestion(Exercise::ByEar, FindMode::OnString, scopeOf({ 1 }, 0, 0, false, false));
    // The open 1st string's E also sounds at its 12th fret, so this question has two right places.
    const Question openE
        = onlyQuestion(Exercise::FindTheNote, FindMode::OnString, scopeOf({ 1 }, 0, 0));
    struct Case {
        const char* label;
        const Question& question;
        Place clicked;
        Outcome outcome;
        const char* name; // of the clicked key
        const char* text;
        const char* spoken;
    };
    // Stave and ear questions accept any place of the exact pitch, on any string. Octave numbers
    // in the text are one higher than the sounding note. The 6th string open sounds MIDI 40 and is
    // shown as E3. The 1st string's 6th fret is 64 + 6 = 70, shown as Bb5. A place question on a
    // given string rejects the same note on another string.
    const Case cases[] = {
        { "right string", onString, { 3, 11 }, Outcome::Right, "F#", "Right: F#",
            "Right: F sharp" },
        { "other note", onString, { 3, 12 }, Outcome::Wrong, "G", "That is G, not F#",
            "Wrong: that is G; F sharp is on the 3rd string, 11th fret" },
        { "same note, other string", onString, { 1, 2 }, Outcome::Wrong, "F#",
            "That F# is not on the 3rd string",
            "Wrong: that F sharp is not on the 3rd string; F sharp is on the 3rd string, 11th "
            "fret" },
        { "open and 12th fret", openE, { 1, 12 }, Outcome::Right, "E", "Right: E", "Right: E" },
        { "either of two places", openE, { 1, 1 }, Outcome::Wrong, "F", "That is F, not E",
            "Wrong: that is F; E is on the open 1st string or the 1st string, 12th fret" },
        { "stave, other string", stave, { 3, 9 }, Outcome::Right, "E", "Right: E5", "Right: E 5" },
        { "stave, other octave", stave, { 6, 0 }, Outcome::Wrong, "E", "That is E3, not E5",
            "Wrong: that is E 3; E 5 is on the open 1st string or the 2nd string, 5th fret or "
            "the 3rd string, 9th fret" },
        { "ear, in flats", ear, { 2, 6 }, Outcome::Wrong, "F", "That is F5, not E5",
            "Wrong: that is F 5; E 5 is on the open 1st string or the 2nd string, 5th fret or "
            "the 3rd string, 9th fret" },
        { "ear, flat named", ear, { 1, 6 }, Outcome::Wrong, "Bb", "That is Bb5, not E5",
            "Wrong: that is B flat 5; E 5 is on the open 1st string or the 2nd string, 5th "
            "fret or the 3rd string, 9th fret" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The empty found list fits these questions, which end at a single click.
        const Verdict verdict = judgePlace(c.question, c.clicked, {});
        EXPECT_EQ(verdict.outcome, c.outcome);
        EXPECT_TRUE(verdict.questionDone);
        EXPECT_EQ(verdict.chosenPlace, c.clicked);
        EXPECT_EQ(verdict.chosenName.text(), c.name);
        // The verdict carries every right place of the question, so each one can be shown after
        // the answer.
        EXPECT_EQ(verdict.rightPlaces, c.question.rightPlaces);
        EXPECT_EQ(verdict.text, c.text);
        EXPECT_EQ(verdict.spoken, c.spoken);
    }
}

// F# up to the 4th fret: 1st string 2nd fret, 4th string 4th, 6th string 2nd.
Question everyFSharpUpTo4th()
{
    // EveryPlace mode gives one question per note, holding all its places in scope. Up to the 4th
    // fret, F# (pitch class 6) is at 64+2, 50+4 and 40+2.
    for (const Question& q : questionPool(
             Exercise::FindTheNote, FindMode::EveryPlace, scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 4)))
        if (q.name.text() == "F#")
            return q;
    // This records the failure without stopping the test, and returns a default question.
    ADD_FAILURE() << "no F#";
    return {};
}

TEST(Verdict, EveryPlaceCountsEachPlaceOnceAndEndsWithTheLast)
{
    const Question q = everyFSharpUpTo4th();
    // The right places come in string order here, whatever order they are clicked in.
    ASSERT_EQ(q.rightPlaces, (std::vector<Place> { { 1, 2 }, { 4, 4 }, { 6, 2 } }));
    struct Step {
        Place clicked;
        Outcome outcome;
        int found;
        bool done;
        const char* text;
        const char* spoken;
    };
    // Clicking a found place again gives AlreadyFound. It neither counts nor ends the question,
    // and only the third new place ends it.
    const Step steps[] = {
        { { 1, 2 }, Outcome::Right, 1, false, "Right: F#, 1 of 3 found",
            "Right: F sharp, 1 of 3 found" },
        { { 1, 2 }, Outcome::AlreadyFound, 1, false, "Already found; 1 of 3 found",
            "Already found: 1st string, 2nd fret; 1 of 3 found" },
        { { 6, 2 }, Outcome::Right, 2, false, "Right: F#, 2 of 3 found",
            "Right: F sharp, 2 of 3 found" },
        { { 6, 2 }, Outcome::AlreadyFound, 2, false, "Already found; 2 of 3 found",
            "Already found: 6th string, 2nd fret; 2 of 3 found" },
        { { 4, 4 }, Outcome::Right, 3, true, "Right: F#, 3 of 3 found",
            "Right: F sharp, 3 of 3 found" },
    };
    std::vector<Place> found;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        // judgePlace keeps no state of its own: the found list passed in is all it knows of
        // earlier clicks.
        const Verdict verdict = judgePlace(q, step.clicked, found);
        EXPECT_EQ(verdict.outcome, step.outcome);
        EXPECT_EQ(verdict.found, step.found);
        EXPECT_EQ(verdict.toFind, 3);
        EXPECT_EQ(verdict.questionDone, step.done);
        EXPECT_EQ(verdict.text, step.text);
        EXPECT_EQ(verdict.spoken, step.spoken);
        // Only Right clicks are added, so an AlreadyFound click cannot count a place twice.
        if (verdict.outcome == Outcome::Right)
            found.push_back(step.clicked);
    }
}

TEST(Verdict, EveryPlaceEndsAtAWrongKey)
{
    const Question q = everyFSharpUpTo4th();
    // One place is already found. A wrong click must end the question with the found count left at
    // 1.
    const std::vector<Place> found { { 1, 2 } };
    // Every-place questions join their places with "and", where single-answer questions use "or".
    const char* where = "F sharp is on the 1st string, 2nd fret and the 4th string, 4th fret and "
                        "the 6th string, 2nd fret";
    struct Case {
        Place clicked;
        const char* text;
        std::string spoken;
    };
    // A right note outside the chosen strings and frets is still wrong, but its message differs
    // from that of another note.
    const Case cases[] = {
        { { 1, 3 }, "That is G, not F#", std::string("Wrong: that is G; ") + where },
        // F# at the 7th fret of the 2nd string, beyond the chosen frets.
        { { 2, 7 }, "That F# is outside the chosen strings and frets",
            std::string("Wrong: that F sharp is outside the chosen strings and frets; ") + where },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Verdict verdict = judgePlace(q, c.clicked, found);
        EXPECT_EQ(verdict.outcome, Outcome::Wrong);
        EXPECT_TRUE(verdict.questionDone);
        // The wrong click adds nothing to the places found.
        EXPECT_EQ(verdict.found, 1);
        EXPECT_EQ(verdict.text, c.text);
        EXPECT_EQ(verdict.spoken, c.spoken);
    }
}

} // namespace
} // namespace fretlark
