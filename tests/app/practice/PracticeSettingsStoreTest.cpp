// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeSettingsStore.h"

#include "app/output/OutputMemory.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Each test writes to a file in its own temporary folder, which QTemporaryDir removes when the
// fixture ends.
class PracticeSettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("fretlark-synth.conf"));

    // Puts a raw string under a key without going through the store, so a value the store would
    // never write can be planted. The file is written when the local QSettings is destroyed.
    void write(const QString& key, const QString& value)
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(key, value);
    }
};

// Compares the settings field by field, so that a failure names the field that differs.
void expectSame(const PracticeSettings& a, const PracticeSettings& b)
{
    EXPECT_EQ(a.scope.strings, b.scope.strings);
    EXPECT_EQ(a.scope.lowFret, b.scope.lowFret);
    EXPECT_EQ(a.scope.highFret, b.scope.highFret);
    EXPECT_EQ(a.scope.naturalsOnly, b.scope.naturalsOnly);
    EXPECT_EQ(a.scope.sharps, b.scope.sharps);
    EXPECT_EQ(a.length.kind, b.length.kind);
    EXPECT_EQ(a.length.questions, b.length.questions);
    EXPECT_EQ(a.length.milliseconds, b.length.milliseconds);
    EXPECT_EQ(a.choice, b.choice);
}

// Builds settings from their parts in scope order: strings, low fret, high fret, naturals only,
// sharps. Choice is adaptive unless given.
PracticeSettings settingsOf(std::array<bool, 6> strings, int low, int high, bool naturals,
    bool sharps, SessionLength length, QuestionChoice choice = QuestionChoice::Adaptive)
{
    PracticeSettings s;
    s.scope = { strings, low, high, naturals, sharps };
    s.length = length;
    s.choice = choice;
    return s;
}

// Each case is saved and then loaded through a fresh store on the same file, so only what reached
// the file is compared. The cases cover no strings, a single fret at 12 or at 0, endless and a
// 50-question count.
TEST_F(PracticeSettingsStoreTest, WhatIsSavedIsLoaded)
{
    const PracticeSettings cases[] = {
        PracticeSettingsStore::defaults(),
        settingsOf({ true, false, true, false, false, true }, 3, 7, true, false,
            SessionLength::minutes(5), QuestionChoice::Uniform),
        settingsOf({ false, false, false, false, false, false }, 12, 12, false, true,
            SessionLength::endless()),
        settingsOf({ true, true, true, true, true, true }, 0, 0, false, true,
            SessionLength::questionCount(50)),
    };
    for (const PracticeSettings& settings : cases) {
        // A temporary store is enough, since the file is all that carries over.
        PracticeSettingsStore(file).save(settings);
        expectSame(PracticeSettingsStore(file).load(), settings);
    }
}

// Loading from a file that does not exist gives the defaults. A store with an empty name saves
// nothing, loads the defaults and creates no file.
TEST_F(PracticeSettingsStoreTest, AFirstRunOrNoFileGivesTheDefaults)
{
    const PracticeSettings defaults = PracticeSettingsStore::defaults();
    EXPECT_EQ(defaults.scope.strings, (std::array<bool, 6> { true, true, true, true, true, true }));
    EXPECT_EQ(defaults.scope.lowFret, 0);
    EXPECT_EQ(defaults.scope.highFret, 12);
    EXPECT_EQ(defaults.length.kind, SessionLength::Kind::Questions);
    EXPECT_EQ(defaults.length.questions, 10);
    EXPECT_EQ(defaults.choice, QuestionChoice::Adaptive);
    expectSame(PracticeSettingsStore(file).load(), defaults);

    // An empty name keeps nothing and writes nowhere.
    PracticeSettingsStore nowhere { QString() };
    // Empty braces give six false strings, so these settings differ from the defaults in every
    // field that is checked.
    nowhere.save(settingsOf({}, 5, 6, true, false, SessionLength::endless()));
    expectSame(nowhere.load(), defaults);
    EXPECT_FALSE(QFile::exists(file));
}

// Each case saves good settings and then overwrites one key with a bad value. Only the setting
// behind that key falls back to its default on load. The two frets count as one setting, so a bad
// value in either resets both.
TEST_F(PracticeSettingsStoreTest, AnUnreadableValueGivesItsDefaultAndLeavesTheRest)
{
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        { "practice/strings", "17" },
        { "practice/strings", "one" },
        { "practice/lowFret", "13" },
        { "practice/highFret", "-1" },
        { "practice/lowFret", "9" }, // above the highest: the pair is dropped
        { "practice/naturalsOnly", "maybe" },
        { "practice/spelling", "both" },
        { "practice/length", "7 questions" },
        { "practice/length", "2 minutes" },
        { "practice/length", "forever" },
        { "practice/choice", "sometimes" },
    };
    // These settings differ from the defaults in every field, so any fallback, and any field
    // wrongly left alone, shows in the comparison.
    const PracticeSettings kept = settingsOf({ false, true, true, true, true, false }, 2, 8, true,
        false, SessionLength::minutes(3), QuestionChoice::Uniform);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Saved again in each case, so the bad value planted by the previous case is overwritten.
        PracticeSettingsStore(file).save(kept);
        write(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        const PracticeSettings loaded = PracticeSettingsStore(file).load();
        PracticeSettings expected = kept;
        const PracticeSettings defaults = PracticeSettingsStore::defaults();
        const std::string key = c.key;
        if (key == "practice/strings")
            expected.scope.strings = defaults.scope.strings;
        // Low fret 9 against the saved high fret 8 is as unreadable as 13 or -1: both frets take
        // their defaults.
        if (key == "practice/lowFret" || key == "practice/highFret") {
            expected.scope.lowFret = defaults.scope.lowFret;
            expected.scope.highFret = defaults.scope.highFret;
        }
        if (key == "practice/naturalsOnly")
            expected.scope.naturalsOnly = defaults.scope.naturalsOnly;
        if (key == "practice/spelling")
            expected.scope.sharps = defaults.scope.sharps;
        if (key == "practice/length")
            expected.length = defaults.length;
        if (key == "practice/choice")
            expected.choice = defaults.choice;
        expectSame(loaded, expected);
    }
}

// The output choice and the practice settings share one INI file, and saving practice must keep
// the output entry. The defaults are written as "10 questions", and the six chosen strings as the
// digits "123456".
TEST_F(PracticeSettingsStoreTest, SharesTheFileWithTheOutputChoice)
{
    OutputMemory(file).remember(QStringLiteral("Fretlark Synth (virtual port)"));
    PracticeSettingsStore(file).save(PracticeSettingsStore::defaults());
    EXPECT_EQ(OutputMemory(file).remembered(), QStringLiteral("Fretlark Synth (virtual port)"));
    const QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("practice/length")).toString(), "10 questions");
    EXPECT_EQ(settings.value(QStringLiteral("practice/strings")).toString(), "123456");
}

} // namespace
} // namespace fretlark
