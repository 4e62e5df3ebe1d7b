// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/ScopeChoices.h"

#include <QString>
#include <gtest/gtest.h>

#include <set>

namespace fretlark {
namespace {

// withLowestFret sets lowFret and withHighestFret sets highFret. If the new fret would cross the
// other end, that end is dragged to the same fret, so low never exceeds high. For example, range
// 3..7 with the lowest set to 9 gives 9..9, and range 5..9 with the highest set to 2 gives 2..2.
TEST(PracticeScopeChoices, AFretRangeNeverRunsBackwards)
{
    struct Case {
        bool lowest;
        int low, high, fret;
        int wantLow, wantHigh;
    };
    const Case cases[] = {
        { true, 0, 12, 5, 5, 12 },
        { true, 3, 7, 9, 9, 9 }, // the highest moves up with it
        { true, 3, 7, 7, 7, 7 },
        { false, 0, 12, 4, 0, 4 },
        { false, 5, 9, 2, 2, 2 }, // the lowest moves down with it
        { false, 5, 9, 12, 5, 12 },
    };
    for (const Case& c : cases) {
        Scope scope;
        scope.lowFret = c.low;
        scope.highFret = c.high;
        const Scope got = c.lowest ? withLowestFret(scope, c.fret) : withHighestFret(scope, c.fret);
        EXPECT_EQ(got.lowFret, c.wantLow) << c.lowest << " " << c.fret;
        EXPECT_EQ(got.highFret, c.wantHigh) << c.lowest << " " << c.fret;
        // Changing a fret leaves the chosen strings as they were.
        EXPECT_EQ(got.strings, scope.strings);
    }
}

TEST(PracticeScopeChoices, Captions)
{
    const char* strings[] = { "&1st string (E)", "&2nd string (B)", "&3rd string (G)",
        "&4th string (D)", "&5th string (A)", "&6th string (E)" };
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(stringChoiceText(s), strings[s - 1]);
    // Fret 0 adds "(open)", frets 0 to 9 get an '&' mnemonic on their digit, and 12 has none.
    EXPECT_EQ(fretChoiceText(0), "&0 (open)");
    EXPECT_EQ(fretChoiceText(7), "&7");
    EXPECT_EQ(fretChoiceText(12), "12");
}

// Every length caption must carry an '&', and the letters after it must differ when case is
// ignored. With the '&' removed, the order is question counts, then minutes, then the endless
// choice.
TEST(PracticeScopeChoices, LengthsAreTheSessionsOwnWithDistinctMnemonics)
{
    const std::vector<LengthChoice> choices = lengthChoices();
    std::vector<std::string> shown;
    std::set<QChar> mnemonics;
    for (const LengthChoice& c : choices) {
        QString text = QString::fromStdString(c.text);
        const qsizetype amp = text.indexOf(u'&');
        ASSERT_GE(amp, 0) << c.text;
        // toLower makes 'M' and 'm' clash, and insert's second member is false when the key is a
        // duplicate.
        EXPECT_TRUE(mnemonics.insert(text[amp + 1].toLower()).second) << c.text;
        shown.push_back(text.remove(u'&').toStdString());
    }
    EXPECT_EQ(shown,
        (std::vector<std::string> { "10 questions", "20 questions", "50 questions", "1 minute",
            "3 minutes", "5 minutes", "Without end" }));
    // The counts and times are the ones sessions offer.
    for (std::size_t i = 0; i < kQuestionCountChoices.size(); ++i)
        EXPECT_TRUE(
            sameLength(choices[i].length, SessionLength::questionCount(kQuestionCountChoices[i])));
    for (std::size_t i = 0; i < kMinuteChoices.size(); ++i)
        EXPECT_TRUE(sameLength(choices[kQuestionCountChoices.size() + i].length,
            SessionLength::minutes(kMinuteChoices[i])));
    EXPECT_EQ(choices.back().length.kind, SessionLength::Kind::Endless);
    // sameLength compares the kind as well as the number, so one minute differs from one question.
    EXPECT_FALSE(sameLength(SessionLength::minutes(1), SessionLength::questionCount(1)));
    EXPECT_FALSE(sameLength(SessionLength::minutes(1), SessionLength::minutes(3)));
}

} // namespace
} // namespace fretlark
