// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the real window, read through the toolkit's
// accessibility interfaces as assistive technology reads them.
#include "ShellFixture.h"

#include "app/widgets/ClickableLabel.h"
#include "app/widgets/PictureBox.h"
#include "fretboard/AccessibleText.h"

#include <QAccessible>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <map>

namespace fretlark::test {
namespace {

// window() and key() come from ShellFixture; each test here reads the window through QAccessible,
// not through the widgets.
class Accessibility : public ShellFixture {
protected:
    // Every object reachable from the window by walking down the tree, as a
    // screen reader lists them.
    std::map<QObject*, QAccessibleInterface*> reachable()
    {
        // A stack holds the interfaces still to visit, so the walk is depth first. Keying `found`
        // by object visits each object once, and null or invalid interfaces are dropped.
        std::map<QObject*, QAccessibleInterface*> found;
        std::vector<QAccessibleInterface*> pending { QAccessible::queryAccessibleInterface(
            &window()) };
        while (!pending.empty()) {
            QAccessibleInterface* iface = pending.back();
            pending.pop_back();
            if (!iface || !iface->isValid() || found.count(iface->object()))
                continue;
            found[iface->object()] = iface;
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                // A null child is compared as -2, which never equals an index, so a child that
                // cannot be fetched is reported too.
                EXPECT_EQ(child ? iface->indexOfChild(child) : -2, i) << "a child knows its place";
                pending.push_back(child);
            }
        }
        return found;
    }

    static QString description(QObject* object)
    {
        // The interface is queried directly, so this also works for objects that the walk above
        // would not reach.
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
    }

    // The x coordinate cycles through 4, 5 and 6, so two hovers in a row, even over the same key,
    // are real pointer moves; moves_ carries the cycle across calls.
    void hover(int index) { QTest::mouseMove(key(index), QPoint(4 + (moves_++ % 3), 5)); }
    int moves_ = 0;
};

TEST_F(Accessibility, FretKeysAreButtonsNamedByStringFretAndNote)
{
    const auto tree = reachable();
    ASSERT_TRUE(tree.count(key(31)));
    EXPECT_EQ(tree.at(key(31))->text(QAccessible::Name), QStringLiteral("1st string, fret 5, A"));
    ASSERT_TRUE(tree.count(key(8)));
    EXPECT_EQ(tree.at(key(8))->text(QAccessible::Name),
        QStringLiteral("5th string, fret 1, A sharp or B flat"));

    QSet<QString> names;
    for (const auto& [index, button] : window().keys()) {
        // Keys 0 and 1 are left out here; the next test checks that they are hidden.
        if (index < 2)
            continue;
        ASSERT_TRUE(tree.count(button)) << index << " is not in the tree";
        QAccessibleInterface* iface = tree.at(button);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromStdString(keyAccessibleName(index)));
        EXPECT_EQ(iface->role(), QAccessible::Button) << index;
        EXPECT_TRUE(iface->state().checkable) << index;
        EXPECT_FALSE(iface->state().invisible) << index;
        names.insert(iface->text(QAccessible::Name));
    }
    // If any two visible keys shared a name, the set would hold fewer than 78 entries.
    EXPECT_EQ(names.size(), 78) << "every visible key has a name of its own";
}

TEST_F(Accessibility, TheHiddenKeysAreNotListed)
{
    const auto tree = reachable();
    EXPECT_EQ(tree.count(key(0)), 0u);
    EXPECT_EQ(tree.count(key(1)), 0u);
    EXPECT_TRUE(tree.count(window().findChild<QWidget*>(QStringLiteral("Frame1"))));
    // Key 0 still holds the keyboard for letter play; were it focused, it
    // says what the letters do and that it is not to be seen.
    QAccessibleInterface* key0 = QAccessible::queryAccessibleInterface(key(0));
    EXPECT_EQ(key0->role(), QAccessible::Button);
    EXPECT_TRUE(key0->state().invisible);
    EXPECT_TRUE(key0->text(QAccessible::Name).contains(QStringLiteral("Letters A to G")));
}

TEST_F(Accessibility, AKeyDownIsAPressedButtonState)
{
    // The checked state follows whether a key is down: hovering key 31 puts it down, and hovering
    // key 33 raises it again.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(key(31));
    EXPECT_FALSE(iface->state().checked);
    hover(31);
    EXPECT_TRUE(iface->state().checked) << "the hovered key stays down";
    hover(33);
    EXPECT_FALSE(iface->state().checked);
}

TEST_F(Accessibility, ListLetterTabAndStaveAreNamed)
{
    const auto tree = reachable();
    // An ASSERT failure inside the lambda returns only from the lambda, so the remaining objects
    // are still checked.
    const auto named = [&](QObject* object, const char* name, QAccessible::Role role) {
        ASSERT_TRUE(tree.count(object)) << name;
        EXPECT_EQ(tree.at(object)->text(QAccessible::Name), QString::fromLatin1(name));
        EXPECT_EQ(tree.at(object)->role(), role) << name;
    };
    named(window().soundList(), "Sound", QAccessible::List);
    named(window().noteLetter(), "Note", QAccessible::StaticText);
    named(window().tabLabels()[0], "Tab, 1st string", QAccessible::StaticText);
    named(window().tabLabels()[5], "Tab, 6th string", QAccessible::StaticText);
    // The two pictures are checked by name only; their role is not tested.
    EXPECT_EQ(tree.at(window().tabPicture())->text(QAccessible::Name), QStringLiteral("Tab"));
    EXPECT_EQ(tree.at(window().stavePicture())->text(QAccessible::Name), QStringLiteral("Stave"));
    named(window().findChild<QObject*>(QStringLiteral("Label1(1)")), "5th Fret",
        QAccessible::StaticText);
    // Before the first hover there is no note to tell.
    EXPECT_EQ(description(window().noteLetter()), QString());
    // Both descriptions stay empty until a note has been shown.
    EXPECT_EQ(description(window().tabPicture()), QString());
}

TEST_F(Accessibility, EachHoverTellsTheNoteShownOnLetterTabAndStave)
{
    struct Case {
        int index;
        bool sharps;
        const char* letter;
        const char* tab;
        const char* stave;
    };
    for (const Case c : {
             Case { 31, true, "A", "1st string, fret 5",
                 "crotchet A 5, 1 ledger line above the stave" },
             Case { 4, false, "G flat", "6th string, fret 2",
                 "crotchet G flat 3, 2 ledger lines below the stave" },
             Case { 4, true, "F sharp", "6th string, fret 2",
                 "crotchet F sharp 3, 3 ledger lines below the stave" },
             Case { 212, true, "D", "6th string, fret 10", "crotchet D 4" },
         }) {
        (c.sharps ? window().sharps() : window().flats())->setChecked(true);
        // The spelling is chosen before the hover, because it is read when the next hover happens.
        // Key 4 therefore becomes G flat with two ledger lines below the stave, or F sharp with
        // three.
        hover(c.index);
        // Only the first character is compared, because the label shows a short form such as "F#"
        // while the description spells out "F sharp".
        EXPECT_EQ(window().noteLetter()->text().left(1), QString::fromLatin1(c.letter).left(1));
        EXPECT_EQ(description(window().noteLetter()), QString::fromLatin1(c.letter)) << c.index;
        EXPECT_EQ(description(window().tabPicture()), QString::fromLatin1(c.tab)) << c.index;
        EXPECT_EQ(description(window().stavePicture()), QString::fromLatin1(c.stave)) << c.index;
    }
}

} // namespace
} // namespace fretlark::test
