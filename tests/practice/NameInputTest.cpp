// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a note name: the letter first, then the sign, then Enter.
#include "practice/NameInput.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

TEST(NameInput, TakesTheLetterFirstAndThenOneSign)
{
    struct Case {
        const char* keys;
        const char* taken; // 'y' where the key was taken, '-' where ignored
        const char* text; // what shows, and what Enter submits
    };
    const Case cases[] = {
        { "f", "y", "F" },
        { "F#", "yy", "F#" },
        { "e#", "yy", "E#" },
        { "Eb", "yy", "Eb" },
        // The first b is the letter, a following one the flat, in either case.
        { "b", "y", "B" },
        { "bb", "yy", "Bb" },
        { "BB", "yy", "Bb" },
        { "Bb", "yy", "Bb" },
        { "cB", "yy", "Cb" },
        // Before the letter only A to G count.
        { "#f", "-y", "F" },
        { "hxg", "--y", "G" },
        { "3a", "-y", "A" },
        // After the letter, another letter does not replace it.
        { "Fg", "y-", "F" },
        { "Fa#", "y-y", "F#" },
        // After the sign nothing more is taken.
        { "F#b", "yy-", "F#" },
        { "Gb#", "yy-", "Gb" },
        { "C##", "yy-", "C#" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        NameInput input;
        std::string taken;
        for (const char* key = c.keys; *key; ++key)
            taken += input.type(*key) ? 'y' : '-';
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(input.text(), c.text);
        const auto name = input.submit();
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(name->text(), c.text);
    }
}

TEST(NameInput, EnterWithoutALetterSubmitsNothing)
{
    for (const char* keys : { "", "#", "hij", "123" }) {
        SCOPED_TRACE(keys);
        NameInput input;
        for (const char* key = keys; *key; ++key)
            input.type(*key);
        EXPECT_EQ(input.text(), "");
        EXPECT_FALSE(input.submit().has_value());
    }
}

TEST(NameInput, BackspaceAndEnterStartAgain)
{
    NameInput input;
    input.type('F');
    input.type('#');
    input.clear();
    EXPECT_EQ(input.text(), "");
    // After a clear a 'b' is the letter again, not a flat.
    input.type('b');
    EXPECT_EQ(input.text(), "B");

    ASSERT_EQ(input.submit(), (NoteName { 'B', Accidental::Natural }));
    EXPECT_EQ(input.text(), "");
    EXPECT_FALSE(input.submit().has_value()) << "the name is submitted once";
    input.type('b');
    input.type('b');
    EXPECT_EQ(input.submit(), (NoteName { 'B', Accidental::Flat }));
}

TEST(NameInput, HelpTextSaysHowToTypeTheSigns)
{
    const std::string help(kNameInputHelp);
    EXPECT_NE(help.find("# for sharp"), std::string::npos);
    EXPECT_NE(help.find("b for flat"), std::string::npos);
    EXPECT_NE(help.find("Enter"), std::string::npos);
}

} // namespace
} // namespace fretlark
