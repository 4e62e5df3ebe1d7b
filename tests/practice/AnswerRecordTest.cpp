// SPDX-License-Identifier: GPL-3.0-or-later
// A question's kept name: one per distinct question of an exercise, the same
// whatever the spelling, and different between exercises.
#include "practice/AnswerRecord.h"
#include "NeckFacts.h"
#include "practice/Question.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fretlark {
namespace {

// One exercise and find mode, with the prefix that every key in that exercise's pool must start
// with.
struct KeyCase {
    Exercise exercise;
    FindMode findMode;
    const char* first; // the key of the pool's first question on the whole neck
};

// Each pool is built twice, once from the default Scope and once from all six strings, frets 0 to
// 12, spelled with flats. The test relies on both pools listing the same questions in the same
// order, so index i in one pool is the same question as index i in the other.
TEST(QuestionKey, NamesEachQuestionOfAPoolOnceAndIgnoresSpelling)
{
    const KeyCase cases[] = {
        { Exercise::NameTheNote, FindMode::OnString, "name s" },
        { Exercise::ReadTheTab, FindMode::OnString, "tab s" },
        { Exercise::FindTheNote, FindMode::OnString, "find-string s" },
        { Exercise::FindTheNote, FindMode::EveryPlace, "find-all pc" },
        { Exercise::ReadTheStave, FindMode::OnString, "stave m" },
        { Exercise::ByEar, FindMode::OnString, "ear m" },
    };
    // everyKey gathers the keys of every case and total counts them, so a key shared by two
    // exercises would leave the set smaller than the count.
    std::set<std::string> everyKey;
    std::size_t total = 0;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.first);
        const auto sharps = questionPool(c.exercise, c.findMode, Scope {});
        const auto flats = questionPool(
            c.exercise, c.findMode, neck::scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 12, false, false));
        ASSERT_FALSE(sharps.empty());
        ASSERT_EQ(sharps.size(), flats.size());
        std::set<std::string> keys;
        for (std::size_t i = 0; i < sharps.size(); ++i) {
            const std::string key = questionKey(sharps[i]);
            // rfind with a start of 0 returns 0 only when the key begins with the prefix.
            EXPECT_EQ(key.rfind(c.first, 0), 0u) << key;
            // The same question spelled with flats must get the same key, so a key never depends
            // on the spelling.
            EXPECT_EQ(key, questionKey(flats[i]));
            keys.insert(key);
        }
        // The set drops duplicates, so equal sizes mean that no two questions of one pool share a
        // key.
        EXPECT_EQ(keys.size(), sharps.size());
        everyKey.insert(keys.begin(), keys.end());
        total += keys.size();
    }
    EXPECT_EQ(everyKey.size(), total);
}

TEST(QuestionKey, SpellsOutThePlaceOrPitchAsked)
{
    Question name;
    name.exercise = Exercise::NameTheNote;
    name.place = { 3, 5 };
    EXPECT_EQ(questionKey(name), "name s3f5");

    Question find;
    find.exercise = Exercise::FindTheNote;
    // F sharp is pitch class 6, so the key names the pitch class and not the letter; on one string
    // the string number comes first.
    find.string = 2;
    find.name = { 'F', Accidental::Sharp };
    EXPECT_EQ(questionKey(find), "find-string s2 pc6");
    // With EveryPlace the string drops out of the key, and G flat gives the same pc6 as F sharp.
    find.findMode = FindMode::EveryPlace;
    find.name = { 'G', Accidental::Flat };
    EXPECT_EQ(questionKey(find), "find-all pc6");

    Question ear;
    ear.exercise = Exercise::ByEar;
    ear.place = { 6, 0 };
    // The open 6th string is MIDI 40, so the ear key names the pitch that sounds, not the place.
    EXPECT_EQ(questionKey(ear), "ear m40");
}

} // namespace
} // namespace fretlark
