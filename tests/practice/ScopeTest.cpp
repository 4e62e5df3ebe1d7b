// SPDX-License-Identifier: GPL-3.0-or-later
// Which places a scope holds, and the scopes that hold none.
#include "practice/Scope.h"
#include "NeckFacts.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using neck::scopeOf;

TEST(Scope, HoldsThePlacesOfItsStringsFretsAndKindOfNote)
{
    struct Case {
        const char* label;
        Scope scope;
        std::size_t count;
    };
    const Case cases[] = {
        { "whole neck", Scope {}, 78 },
        { "one string", scopeOf({ 3 }, 0, 12), 13 },
        { "two strings, frets 3 to 7", scopeOf({ 2, 5 }, 3, 7), 10 },
        { "one fret", scopeOf({ 1, 2, 3, 4, 5, 6 }, 5, 5), 6 },
        { "open strings", scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0), 6 },
        { "12th fret", scopeOf({ 1, 2, 3, 4, 5, 6 }, 12, 12), 6 },
        { "one place", scopeOf({ 4 }, 7, 7), 1 },
        // Seven naturals in each octave, and the 12th fret repeats the open
        // string's: 8 on every string.
        { "naturals", scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 12, true), 48 },
        { "naturals at the 1st fret", scopeOf({ 1, 2, 3, 4, 5, 6 }, 1, 1, true), 3 }, // F, C, F
        { "flats spell differently, hold the same", scopeOf({ 3 }, 0, 12, false, false), 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Place> expected;
        for (Place place : neck::everyPlace()) {
            const bool in = neck::inScope(c.scope, place);
            EXPECT_EQ(c.scope.contains(place), in) << place.string << "/" << place.fret;
            if (in)
                expected.push_back(place);
        }
        EXPECT_EQ(expected.size(), c.count);
        EXPECT_EQ(placesInScope(c.scope), expected);
        EXPECT_EQ(scopeProblem(c.scope), ScopeProblem::None);
        EXPECT_EQ(scopeProblemText(ScopeProblem::None), "");
    }
}

TEST(Scope, ReportsAScopeWithoutPlaces)
{
    struct Case {
        const char* label;
        Scope scope;
        ScopeProblem problem;
    };
    const Case cases[] = {
        { "no string", scopeOf({}, 0, 12), ScopeProblem::NoString },
        { "frets backwards", scopeOf({ 1 }, 7, 5), ScopeProblem::BadFrets },
        { "below the nut", scopeOf({ 1 }, -1, 5), ScopeProblem::BadFrets },
        { "past the 12th fret", scopeOf({ 1 }, 0, 13), ScopeProblem::BadFrets },
        // The 2nd fret of both E strings is F#: no natural there.
        { "naturals at a sharp", scopeOf({ 1 }, 2, 2, true), ScopeProblem::NoNote },
        { "naturals at sharps on two strings", scopeOf({ 1, 6 }, 2, 2, true),
            ScopeProblem::NoNote },
        { "naturals at a flat", scopeOf({ 5 }, 1, 1, true, false), ScopeProblem::NoNote },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(scopeProblem(c.scope), c.problem);
        EXPECT_TRUE(placesInScope(c.scope).empty());
        EXPECT_FALSE(scopeProblemText(c.problem).empty());
    }
}

TEST(Scope, NaturalsAtASharpOfOneStringAreFoundOnAnother)
{
    // The 2nd fret of the 1st string is F#, of the 2nd string C#, of the
    // 3rd string A: the scope holds that one place.
    const Scope scope = scopeOf({ 1, 2, 3 }, 2, 2, true);
    EXPECT_EQ(scopeProblem(scope), ScopeProblem::None);
    EXPECT_EQ(placesInScope(scope), (std::vector<Place> { { 3, 2 } }));
}

} // namespace
} // namespace fretlark
