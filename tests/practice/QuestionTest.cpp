// SPDX-License-Identifier: GPL-3.0-or-later
// The questions of every exercise in scopes from the whole neck down to one
// fret, judged against pitches worked out from the tuning.
#include "practice/Question.h"
#include "NeckFacts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fretlark {
namespace {

using neck::classAt;
using neck::pitchAt;
using neck::scopeOf;

struct Drill {
    const char* label;
    Exercise exercise;
    FindMode findMode;
};

// Every exercise is covered, with FindTheNote once per find mode.
const Drill kDrills[] = {
    { "name the note", Exercise::NameTheNote, FindMode::OnString },
    { "find on a string", Exercise::FindTheNote, FindMode::OnString },
    { "find every place", Exercise::FindTheNote, FindMode::EveryPlace },
    { "read the stave", Exercise::ReadTheStave, FindMode::OnString },
    { "read the tab", Exercise::ReadTheTab, FindMode::OnString },
    { "by ear", Exercise::ByEar, FindMode::OnString },
};

struct ScopeCase {
    const char* label;
    Scope scope;
};

// Edge scopes, from the whole neck down to one place. A default Scope is the whole neck in sharps.
// The fourth argument of scopeOf keeps naturals only, and the fifth picks sharps, false meaning
// flats.
const ScopeCase kScopes[] = {
    { "whole neck", Scope {} },
    { "whole neck in flats", scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 12, false, false) },
    { "one string", scopeOf({ 3 }, 0, 12) },
    { "one string in flats", scopeOf({ 5 }, 0, 12, false, false) },
    { "one fret", scopeOf({ 1, 2, 3, 4, 5, 6 }, 6, 6) },
    { "open strings", scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0) },
    { "12th fret", scopeOf({ 1, 2, 3, 4, 5, 6 }, 12, 12, false, false) },
    { "one place, a sharp", scopeOf({ 3 }, 11, 11) },
    { "naturals", scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 12, true) },
    { "naturals low on two strings", scopeOf({ 2, 4 }, 0, 4, true, false) },
    { "E strings, frets 0 and 12 alike", scopeOf({ 1, 6 }, 0, 12) },
};

// What makes two places the same question of a drill.
int subjectOf(const Drill& drill, Place place)
{
    // A key that is equal for places making the same question. string * 100 + fret stays distinct
    // because no fret reaches 100. For {3, 11}, naming gives 311, finding on a string gives 300
    // plus the class, finding every place gives the class alone, and stave or ear give the pitch.
    switch (drill.exercise) {
    case Exercise::NameTheNote:
    case Exercise::ReadTheTab:
        return place.string * 100 + place.fret;
    case Exercise::FindTheNote:
        return drill.findMode == FindMode::EveryPlace ? classAt(place)
                                                      : place.string * 100 + classAt(place);
    case Exercise::ReadTheStave:
    case Exercise::ByEar:
        return pitchAt(place);
    }
    // Reached only by an exercise the switch does not list.
    return -1;
}

bool answers(const Drill& drill, const Scope& scope, Place asked, Place clicked)
{
    // The reference rule that isRightPlace is checked against.
    switch (drill.exercise) {
    case Exercise::FindTheNote:
        // Every-place answers must lie in the scope. On-string answers only need the asked string
        // and pitch class, at any fret.
        if (drill.findMode == FindMode::EveryPlace)
            return neck::inScope(scope, clicked) && classAt(clicked) == classAt(asked);
        return clicked.string == asked.string && classAt(clicked) == classAt(asked);
    case Exercise::ReadTheStave:
    case Exercise::ByEar:
        return pitchAt(clicked) == pitchAt(asked);
    default:
        return clicked == asked;
    }
}

int classOfName(const NoteName& name)
{
    // The letter's index in the sharp-name table is its natural pitch class, since that table is
    // indexed by class.
    const auto natural
        = std::find(neck::kSharpNames.begin(), neck::kSharpNames.end(), std::string(1, name.letter))
        - neck::kSharpNames.begin();
    const int shift = name.accidental == Accidental::Sharp ? 1
        : name.accidental == Accidental::Flat              ? -1
                                                           : 0;
    // The added 12 keeps a flat on class 0 from going negative before the % 12. A sharp on class
    // 11 wraps to 0.
    return (int(natural) + shift + 12) % 12;
}

std::vector<NoteName> everyTypableName()
{
    // Seven letters with three signs each make 21 names, including spellings such as E#, Fb, B#
    // and Cb.
    std::vector<NoteName> names;
    for (char letter : std::string("ABCDEFG"))
        for (Accidental sign : { Accidental::Natural, Accidental::Sharp, Accidental::Flat })
            names.push_back({ letter, sign });
    return names;
}

TEST(Question, EveryExerciseAsksEachThingInTheScopeOnce)
{
    for (const Drill& drill : kDrills) {
        for (const ScopeCase& s : kScopes) {
            SCOPED_TRACE(std::string(drill.label) + ", " + s.label);
            // Walking the whole neck in everyPlace order, the first in-scope place of each subject
            // sets the order expected. Comparing vectors then checks the pool's order and that it
            // has no duplicates.
            std::vector<int> expected;
            for (Place place : neck::everyPlace()) {
                const int subject = subjectOf(drill, place);
                if (neck::inScope(s.scope, place)
                    && std::find(expected.begin(), expected.end(), subject) == expected.end())
                    expected.push_back(subject);
            }
            ASSERT_FALSE(expected.empty());
            std::vector<int> asked;
            for (const Question& q : questionPool(drill.exercise, drill.findMode, s.scope)) {
                EXPECT_EQ(q.exercise, drill.exercise);
                EXPECT_TRUE(neck::inScope(s.scope, q.place))
                    << q.place.string << "/" << q.place.fret;
                asked.push_back(subjectOf(drill, q.place));
            }
            EXPECT_EQ(asked, expected);
        }
    }
}

TEST(Question, NamesAreSpeltAsTheScopeAsks)
{
    for (const Drill& drill : kDrills) {
        for (const ScopeCase& s : kScopes) {
            SCOPED_TRACE(std::string(drill.label) + ", " + s.label);
            const auto& names = s.scope.sharps ? neck::kSharpNames : neck::kFlatNames;
            for (const Question& q : questionPool(drill.exercise, drill.findMode, s.scope))
                EXPECT_EQ(q.name.text(), names[classAt(q.place)]);
        }
    }
}

TEST(Question, KeyAnswersAreRightExactlyWhereTheExerciseSays)
{
    for (const Drill& drill : kDrills) {
        if (answerKind(drill.exercise) != AnswerKind::Key)
            continue;
        for (const ScopeCase& s : kScopes) {
            SCOPED_TRACE(std::string(drill.label) + ", " + s.label);
            for (const Question& q : questionPool(drill.exercise, drill.findMode, s.scope)) {
                const bool onString = drill.exercise == Exercise::FindTheNote
                    && drill.findMode == FindMode::OnString;
                // Only finding on a string pins the question to a string. Every other question
                // keeps 0.
                EXPECT_EQ(q.string, onString ? q.place.string : 0);
                // Every place of the neck is clicked, inside the scope or out.
                for (Place clicked : neck::everyPlace())
                    EXPECT_EQ(isRightPlace(q, clicked), answers(drill, s.scope, q.place, clicked))
                        << "asked " << q.place.string << "/" << q.place.fret << ", clicked "
                        << clicked.string << "/" << clicked.fret;
            }
        }
    }
}

TEST(Question, NameAnswersAreRightInEverySpellingOfThePitch)
{
    for (const Drill& drill : kDrills) {
        if (answerKind(drill.exercise) != AnswerKind::Name)
            continue;
        for (const ScopeCase& s : kScopes) {
            SCOPED_TRACE(std::string(drill.label) + ", " + s.label);
            for (const Question& q : questionPool(drill.exercise, drill.findMode, s.scope)) {
                // A naming question is right only at its own place.
                EXPECT_EQ(q.rightPlaces, std::vector<Place> { q.place });
                for (const NoteName& typed : everyTypableName())
                    EXPECT_EQ(isRightName(q, typed), classOfName(typed) == classAt(q.place))
                        << "asked " << q.place.string << "/" << q.place.fret << ", typed "
                        << typed.text();
            }
        }
    }
}

// The question about one place, found in the whole neck's pool.
Question questionAt(Exercise exercise, Place place, bool sharps = true)
{
    const auto pool = questionPool(exercise, FindMode::OnString,
        scopeOf({ place.string }, place.fret, place.fret, false, sharps));
    EXPECT_EQ(pool.size(), 1u);
    return pool.front();
}

TEST(Question, EitherSpellingOfTheSamePitchIsRight)
{
    struct Case {
        Place place;
        const char* typed;
        NoteName name;
        bool right;
    };
    const NoteName Fs { 'F', Accidental::Sharp }, Gb { 'G', Accidental::Flat };
    const NoteName F { 'F', Accidental::Natural }, G { 'G', Accidental::Natural };
    const Case cases[] = {
        { { 3, 11 }, "F#", Fs, true }, // G3 + 11 = F#4
        { { 3, 11 }, "Gb", Gb, true },
        { { 3, 11 }, "F", F, false },
        { { 3, 11 }, "G", G, false },
        { { 1, 1 }, "E#", { 'E', Accidental::Sharp }, true }, // F
        { { 1, 1 }, "F", F, true },
        { { 1, 1 }, "Fb", { 'F', Accidental::Flat }, false },
        { { 1, 0 }, "Fb", { 'F', Accidental::Flat }, true }, // E
        { { 2, 0 }, "Cb", { 'C', Accidental::Flat }, true }, // B
        { { 2, 1 }, "B#", { 'B', Accidental::Sharp }, true }, // C
        { { 2, 1 }, "Cb", { 'C', Accidental::Flat }, false },
    };
    // Each case is checked under both naming exercises and both spellings of the scope.
    for (Exercise exercise : { Exercise::NameTheNote, Exercise::ReadTheTab }) {
        for (bool sharps : { true, false }) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.typed) + (sharps ? " in sharps" : " in flats"));
                EXPECT_EQ(isRightName(questionAt(exercise, c.place, sharps), c.name), c.right);
            }
        }
    }
}

TEST(Question, FindingTheNoteAskedInSharpsOrFlatsHasTheSamePlaces)
{
    for (FindMode mode : { FindMode::OnString, FindMode::EveryPlace }) {
        const auto sharps = questionPool(Exercise::FindTheNote, mode, Scope {});
        const auto flats = questionPool(
            Exercise::FindTheNote, mode, scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 12, false, false));
        ASSERT_EQ(sharps.size(), flats.size());
        // The pools have the same order in sharps and flats, and their names differ only where the
        // place's class is not natural.
        for (std::size_t i = 0; i < sharps.size(); ++i) {
            EXPECT_EQ(sharps[i].rightPlaces, flats[i].rightPlaces);
            EXPECT_EQ(sharps[i].name.pitchClass(), flats[i].name.pitchClass());
            EXPECT_EQ(
                sharps[i].name == flats[i].name, neck::naturalClass(classAt(sharps[i].place)));
        }
    }
}

TEST(Question, StaveAndEarWantTheExactOctave)
{
    // E4, the open 1st string, is also the 2nd string's 5th fret and the
    // 3rd string's 9th; the other Es of the neck are octaves away.
    struct Case {
        Place clicked;
        bool right;
    };
    const Case cases[] = {
        { { 1, 0 }, true }, { { 2, 5 }, true }, { { 3, 9 }, true }, { { 1, 12 }, false }, // E5
        { { 4, 2 }, false }, // E3
        { { 5, 7 }, false }, // E3
        { { 6, 0 }, false }, // E2
        { { 6, 12 }, false }, // E3
        { { 1, 1 }, false }, // F4, a semitone away
    };
    for (Exercise exercise : { Exercise::ReadTheStave, Exercise::ByEar }) {
        const Question q = questionAt(exercise, { 1, 0 });
        for (const Case& c : cases)
            EXPECT_EQ(isRightPlace(q, c.clicked), c.right)
                << c.clicked.string << "/" << c.clicked.fret;
        // The three places that sound E4 on the neck.
        EXPECT_EQ(q.rightPlaces.size(), 3u);
    }
}

TEST(Question, AScopeWithAProblemAsksNothing)
{
    for (const Drill& drill : kDrills) {
        SCOPED_TRACE(drill.label);
        // No string chosen, a low fret above the high one, and a naturals-only scope holding no
        // natural each give an empty pool for every drill.
        EXPECT_TRUE(questionPool(drill.exercise, drill.findMode, scopeOf({}, 0, 12)).empty());
        EXPECT_TRUE(questionPool(drill.exercise, drill.findMode, scopeOf({ 1 }, 5, 4)).empty());
        EXPECT_TRUE(
            questionPool(drill.exercise, drill.findMode, scopeOf({ 1, 6 }, 2, 2, true)).empty());
    }
}

} // namespace
} // namespace fretlark
