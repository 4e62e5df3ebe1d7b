// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeMenu.h"

#include "app/practice/PracticeSettingsStore.h"
#include "app/window/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace fretlark {
namespace {

// Each test builds a PracticeMenu on a real window's menu bar from the default settings and reads
// its state back through the window's QAction children.
class PracticeMenuTest : public ::testing::Test {
protected:
    MainWindow window;
    PracticeMenu menu { *window.menuBar(), PracticeSettingsStore::defaults() };

    // Looks up an action by object name anywhere under the window, and records a non-fatal failure
    // that names it when there is none.
    QAction* action(const char* name)
    {
        QAction* found = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Separators become "-", so that the order, captions and mnemonics of a menu compare as one
    // list.
    static QStringList captions(const QMenu* m)
    {
        QStringList out;
        for (const QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    // Collects every fret from 0 to 12 whose action, named prefix plus number, is checked. A
    // single-choice fret menu should give one entry.
    std::vector<int> checkedFrets(const char* prefix)
    {
        std::vector<int> out;
        for (int fret = 0; fret <= 12; ++fret)
            if (action((prefix + std::to_string(fret)).c_str())->isChecked())
                out.push_back(fret);
        return out;
    }
};

// The Practice menu is the fourth of the four menus on this bar, which is why index 3 is checked.
TEST_F(PracticeMenuTest, ItemsInTheirOrderWithTheirMnemonics)
{
    const QList<QAction*> bar = window.menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[3]->menu(), menu.menu());
    EXPECT_EQ(menu.menu()->title(), "&Practice");
    EXPECT_EQ(captions(menu.menu()),
        (QStringList { "&Name the note", "&Find the note on a string",
            "Find the note in &every place", "Read the &stave", "Read the &tab", "By &ear", "-",
            "&Stop practice", "&Progress…", "-", "St&rings", "&Lowest fret", "&Highest fret",
            "&Naturals only", "Names in &sharps", "Names in &flats", "Sess&ion length",
            "&Choose questions" }));
    // The submenus are found by their object names under the Practice menu.
    EXPECT_EQ(captions(menu.menu()->findChild<QMenu*>("mnupracticechoice")),
        (QStringList { "Where I am &weak", "At &random" }));
    EXPECT_EQ(captions(menu.menu()->findChild<QMenu*>("mnupracticestrings")),
        (QStringList { "&1st string (E)", "&2nd string (B)", "&3rd string (G)", "&4th string (D)",
            "&5th string (A)", "&6th string (E)" }));
    // Seven session lengths, and 13 fret choices, frets 0 through 12, in each fret menu.
    EXPECT_EQ(captions(menu.menu()->findChild<QMenu*>("mnupracticelength")).size(), 7);
    EXPECT_EQ(captions(menu.menu()->findChild<QMenu*>("mnupracticelowfret")).size(), 13);
    EXPECT_EQ(captions(menu.menu()->findChild<QMenu*>("mnupracticehighfret")).size(), 13);
}

// The defaults show as all six strings, frets 0 to 12, sharps, the first length and adaptive
// choice. Stop is disabled until setPractising(true).
TEST_F(PracticeMenuTest, ShowsTheSettingsItWasGiven)
{
    EXPECT_FALSE(action("practiceStop")->isEnabled());
    for (int s = 1; s <= 6; ++s)
        EXPECT_TRUE(action(("practiceString" + std::to_string(s)).c_str())->isChecked());
    EXPECT_EQ(checkedFrets("practiceLowFret"), std::vector<int> { 0 });
    EXPECT_EQ(checkedFrets("practiceHighFret"), std::vector<int> { 12 });
    EXPECT_FALSE(action("practiceNaturalsOnly")->isChecked());
    EXPECT_TRUE(action("practiceSharps")->isChecked());
    EXPECT_FALSE(action("practiceFlats")->isChecked());
    EXPECT_TRUE(action("practiceLength0")->isChecked());
    EXPECT_TRUE(action("practiceChoiceAdaptive")->isChecked());
    EXPECT_FALSE(action("practiceChoiceUniform")->isChecked());
    menu.setPractising(true);
    EXPECT_TRUE(action("practiceStop")->isEnabled());
}

// Each trigger must change the settings as its predicate says and emit settingsChanged exactly
// once, even when one choice moves two values.
TEST_F(PracticeMenuTest, ChoosingChangesTheSettingsAndTellsOnce)
{
    QSignalSpy changed(&menu, &PracticeMenu::settingsChanged);
    // Pairs an action's object name with a check on the settings that follow from it.
    struct Step {
        const char* action;
        std::function<bool(const PracticeSettings&)> holds;
    };
    // Traced in order: string 2 goes off and back on, flats clears sharps, length 5 is five
    // minutes, and high fret 4 keeps low 0. Low 9 lies above high 4, so high rises to 9. High 2
    // lies below low 9, so low falls to 2.
    const Step steps[] = {
        { "practiceString2", [](const auto& s) { return !s.scope.strings[1]; } },
        { "practiceString2", [](const auto& s) { return s.scope.strings[1]; } },
        { "practiceNaturalsOnly", [](const auto& s) { return s.scope.naturalsOnly; } },
        { "practiceFlats", [](const auto& s) { return !s.scope.sharps; } },
        { "practiceLength5",
            [](const auto& s) {
                // Five minutes is 5 × 60 × 1000 = 300,000 ms.
                return s.length.kind == SessionLength::Kind::Time
                    && s.length.milliseconds == 300'000;
            } },
        { "practiceHighFret4",
            [](const auto& s) { return s.scope.lowFret == 0 && s.scope.highFret == 4; } },
        { "practiceLowFret9",
            [](const auto& s) { return s.scope.lowFret == 9 && s.scope.highFret == 9; } },
        { "practiceHighFret2",
            [](const auto& s) { return s.scope.lowFret == 2 && s.scope.highFret == 2; } },
        { "practiceChoiceUniform",
            [](const auto& s) { return s.choice == QuestionChoice::Uniform; } },
    };
    int count = 0;
    for (const Step& step : steps) {
        action(step.action)->trigger();
        EXPECT_TRUE(step.holds(menu.settings())) << step.action;
        // The spy's count must rise by one for each step, so no choice emits twice.
        EXPECT_EQ(changed.count(), ++count) << step.action;
    }
    // The other fret moved with it, and shows so.
    EXPECT_EQ(checkedFrets("practiceLowFret"), std::vector<int> { 2 });
    // Both fret menus show 2, from the last fret step, where low followed high down.
    EXPECT_EQ(checkedFrets("practiceHighFret"), std::vector<int> { 2 });
    // Flats, the fifth length and uniform choice each unchecked their other choices when chosen.
    EXPECT_FALSE(action("practiceSharps")->isChecked());
    EXPECT_FALSE(action("practiceLength0")->isChecked());
    EXPECT_TRUE(action("practiceLength5")->isChecked());
    EXPECT_FALSE(action("practiceChoiceAdaptive")->isChecked());
    EXPECT_TRUE(action("practiceChoiceUniform")->isChecked());
}

// Each exercise item emits exerciseChosen with its exercise and a FindMode. Only the every-place
// item carries EveryPlace, and the rest carry OnString.
TEST_F(PracticeMenuTest, ExercisesAreAskedFor)
{
    std::vector<std::pair<Exercise, FindMode>> chosen;
    QObject::connect(&menu, &PracticeMenu::exerciseChosen,
        [&](Exercise exercise, FindMode mode) { chosen.emplace_back(exercise, mode); });
    QSignalSpy stop(&menu, &PracticeMenu::stopRequested);
    struct Case {
        const char* action;
        Exercise exercise;
        FindMode mode;
    };
    const Case cases[] = {
        { "practiceNameTheNote", Exercise::NameTheNote, FindMode::OnString },
        { "practiceFindOnString", Exercise::FindTheNote, FindMode::OnString },
        { "practiceFindEveryPlace", Exercise::FindTheNote, FindMode::EveryPlace },
        { "practiceReadTheStave", Exercise::ReadTheStave, FindMode::OnString },
        { "practiceReadTheTab", Exercise::ReadTheTab, FindMode::OnString },
        { "practiceByEar", Exercise::ByEar, FindMode::OnString },
    };
    for (const Case& c : cases) {
        // Cleared before each trigger, so that exactly one emission per item is checked.
        chosen.clear();
        action(c.action)->trigger();
        EXPECT_EQ(chosen, (std::vector<std::pair<Exercise, FindMode>> { { c.exercise, c.mode } }))
            << c.action;
    }
    // Stop is enabled only while practising, so setPractising(true) comes first; then one trigger
    // gives one stopRequested.
    menu.setPractising(true);
    action("practiceStop")->trigger();
    EXPECT_EQ(stop.count(), 1);
}

} // namespace
} // namespace fretlark
