// SPDX-License-Identifier: GPL-3.0-or-later
// Letters on the computer keyboard and the instrument list, through the real
// window with Qt's own key and mouse events.
#include "ShellFixture.h"

#include "app/qt/VirtualKeyCode.h"
#include "app/widgets/ClickableLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>

namespace fretlark::test {
namespace {

// Fixture for playing notes from letter keys. Each event goes to whichever widget holds the focus
// at that moment, as a real keystroke would, so a press can change where the following release
// lands.
class KeyboardPlayTest : public ShellFixture {
protected:
    QWidget* focus() { return QApplication::focusWidget(); }

    // Builds a key event with no text and the given modifiers and auto-repeat flag. It delivers
    // the event synchronously to the current focus widget, so its effects can be checked as soon
    // as the call returns.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(focus(), &event);
    }
    void release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers, QString(), repeat);
        QApplication::sendEvent(focus(), &event);
    }
};

// Uses QTest's own events rather than the fixture helpers, to check that letters play from the
// very first focus, before anything has been clicked.
TEST_F(KeyboardPlayTest, LettersPlayAtOnceAfterStartUp)
{
    EXPECT_EQ(focus(), key(29)) << "the first focus is on the fret keys";
    QTest::keyPress(focus(), Qt::Key_A);
    // A press sends a note-on (status 0x90) at velocity 127. The release sends the same status
    // with velocity 0, which ends the note.
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, 57, 127 } }));
    // The pressed key's index is the MIDI note minus 38: A is note 57, so key 19.
    EXPECT_EQ(pressedKeys(), std::set<int> { 19 });
    EXPECT_EQ(focus(), key(0)) << "every press puts the focus on key 0";
    QTest::keyRelease(focus(), Qt::Key_A);
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, 57, 127 }, { 0x90, 57, 0 } }));
    EXPECT_TRUE(pressedKeys().empty());
}

TEST_F(KeyboardPlayTest, EachLetterPlaysItsNoteWithOrWithoutShift)
{
    // Each letter's note and key index. Throughout the table the index stays the note minus 38,
    // e.g. G 67 gives 29.
    struct Case {
        Qt::Key key;
        int note, index;
    };
    const Case cases[] = { { Qt::Key_A, 57, 19 }, { Qt::Key_B, 59, 21 }, { Qt::Key_C, 60, 22 },
        { Qt::Key_D, 62, 24 }, { Qt::Key_E, 64, 26 }, { Qt::Key_F, 65, 27 },
        { Qt::Key_G, 67, 29 } };
    for (const Case& c : cases) {
        for (Qt::KeyboardModifiers modifiers :
            { Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
            // Cleared for each case, so that each case expects exactly its own note-on and
            // note-off.
            service.clear();
            press(c.key, modifiers);
            EXPECT_EQ(pressedKeys(), std::set<int> { c.index });
            release(c.key, modifiers);
            EXPECT_EQ(service.messages(),
                (std::vector<Message> { { 0x90, c.note, 127 }, { 0x90, c.note, 0 } }))
                << c.note << " shift " << (modifiers != Qt::NoModifier);
        }
    }
}

// A held key resends press and release events flagged as auto-repeat. Only the first, unflagged
// press may start the note, and only the final unflagged release may end it.
TEST_F(KeyboardPlayTest, AutoRepeatGivesNoSecondNote)
{
    press(Qt::Key_A);
    for (int i = 0; i < 5; ++i) {
        release(Qt::Key_A, Qt::NoModifier, true); // X11 sends these between repeats
        press(Qt::Key_A, Qt::NoModifier, true);
    }
    // The five repeated press and release pairs added nothing to the single note-on, and key 19
    // stayed down throughout.
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, 57, 127 } }));
    EXPECT_EQ(pressedKeys(), std::set<int> { 19 });
    release(Qt::Key_A);
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, 57, 127 }, { 0x90, 57, 0 } }));
}

// Two letters held together each end on their own release, while the other note keeps sounding.
TEST_F(KeyboardPlayTest, ChordsEndNoteByNote)
{
    press(Qt::Key_A);
    press(Qt::Key_C);
    release(Qt::Key_A);
    EXPECT_EQ(service.messages(),
        (std::vector<Message> { { 0x90, 57, 127 }, { 0x90, 60, 127 }, { 0x90, 57, 0 } }));
    EXPECT_EQ(pressedKeys(), std::set<int> { 22 }) << "C still sounds";
    release(Qt::Key_C);
    EXPECT_EQ(service.messages().back(), (Message { 0x90, 60, 0 }));
}

TEST_F(KeyboardPlayTest, KeysThatAreNotLettersAToGSendNothing)
{
    // Letters past G, a digit, Shift, a function key and Z are all ignored by the player.
    for (Qt::Key key : { Qt::Key_H, Qt::Key_1, Qt::Key_Shift, Qt::Key_F1, Qt::Key_Z }) {
        press(key);
        release(key);
    }
    // The keypad digit is checked separately because the keypad modifier gives it a different key
    // code, as the mapping test below shows.
    press(Qt::Key_1, Qt::KeypadModifier);
    release(Qt::Key_1, Qt::KeypadModifier);
    EXPECT_TRUE(service.messages().empty());
    // Even keys that play nothing move the focus to key 0.
    EXPECT_EQ(focus(), key(0));
}

// A letter pressed while the sound list has the focus is not played; it only sends the focus to
// the fret keys.
TEST_F(KeyboardPlayTest, APressOnTheListMovesTheFocusAndIsNotPlayed)
{
    QListWidget* list = window().soundList();
    list->setFocus();
    ASSERT_EQ(focus(), list);
    press(Qt::Key_B);
    EXPECT_EQ(focus(), key(0));
    EXPECT_TRUE(pressedKeys().empty());
    // Its release now reaches the fret keys and ends the note it never started.
    release(Qt::Key_B);
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, 59, 0 } }));
    service.clear();
    press(Qt::Key_B);
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, 59, 127 } }));
}

TEST_F(KeyboardPlayTest, ClickOnTheNoteLetterShowsFWhileTheFKeyIsDown)
{
    // Hovering over key 10 puts its note name in the letter label before the click.
    QTest::mouseMove(key(10), QPoint(5, 5)); // shows "C"
    ASSERT_EQ(window().noteLetter()->text(), "C");
    QTest::mouseClick(window().noteLetter(), Qt::LeftButton);
    EXPECT_EQ(window().noteLetter()->text(), "C") << "F is up: nothing changes";
    // The F key is left down, with no release, while the label is clicked.
    press(Qt::Key_F);
    QTest::mouseClick(window().noteLetter(), Qt::LeftButton);
    EXPECT_EQ(window().noteLetter()->text(), "F");
}

// Held notes must not hang when the window stops receiving key releases.
TEST_F(KeyboardPlayTest, HeldLettersEndWhenTheWindowLosesTheKeyboard)
{
    press(Qt::Key_A);
    press(Qt::Key_E);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window(), &deactivate);
    const std::vector<Message> sent = service.messages();
    // The two presses give two note-ons, followed by one note-off for each held note.
    ASSERT_EQ(sent.size(), 4u);
    // The two note-offs may come in either order, so their notes are compared as a set.
    EXPECT_EQ(std::set<int>({ sent[2].data1, sent[3].data1 }), (std::set<int> { 57, 64 }));
    EXPECT_EQ(sent[2].data2, 0);
    EXPECT_EQ(sent[3].data2, 0);
    EXPECT_TRUE(pressedKeys().empty());
}

// The expected codes are the ASCII values of the letters and digits, unchanged by Shift. The
// keypad 1 gets a code of its own, and a key outside the table gives 0.
TEST(VirtualKeyCode, MapsQtKeysToTheClassicCodes)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Case cases[] = {
        { Qt::Key_A, Qt::NoModifier, 65 },
        { Qt::Key_A, Qt::ShiftModifier, 65 },
        { Qt::Key_G, Qt::NoModifier, 71 },
        { Qt::Key_H, Qt::NoModifier, 72 },
        { Qt::Key_1, Qt::NoModifier, 49 },
        { Qt::Key_1, Qt::KeypadModifier, 97 },
        { Qt::Key_Shift, Qt::ShiftModifier, 16 },
        { Qt::Key_F1, Qt::NoModifier, 112 },
        { Qt::Key_Space, Qt::NoModifier, 32 },
        { Qt::Key_Eacute, Qt::NoModifier, 0 },
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(virtualKeyCode(event), c.code) << c.key;
    }
}

// Fixture for the 128-entry sound list, whose row number is the program number that is sent.
class InstrumentListTest : public ShellFixture { };

TEST_F(InstrumentListTest, NamesInProgramOrder)
{
    QListWidget* list = window().soundList();
    // Spot checks names at both ends and in the middle, with exact text. Sorting must stay off so
    // that each row stays equal to its program.
    ASSERT_EQ(list->count(), 128);
    EXPECT_EQ(list->item(0)->text(), "Acoustic Grand Piano");
    EXPECT_EQ(list->item(29)->text(), "Overdrive Guitar");
    EXPECT_EQ(list->item(70)->text(), "Basson");
    EXPECT_EQ(list->item(87)->text(), "Bass& Lead");
    EXPECT_EQ(list->item(119)->text(), "Reverse Cym.");
    EXPECT_EQ(list->item(127)->text(), "Gun Shot");
    EXPECT_FALSE(list->isSortingEnabled());
}

TEST_F(InstrumentListTest, ChoosingByMouseSendsTheProgramAndHandsBackTheFocus)
{
    QListWidget* list = window().soundList();
    // Each program's row is scrolled into view first, because a click can only reach a visible
    // row.
    for (int program : { 0, 70, 127 }) {
        service.clear();
        list->scrollToItem(list->item(program));
        const QRect itemRect = list->visualItemRect(list->item(program));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, itemRect.center());
        EXPECT_EQ(list->currentRow(), program);
        // Choosing a row sends control change 0 with value 0 (bank select), then a program change
        // carrying the row number. The program change's unused third byte is 0.
        EXPECT_EQ(
            service.messages(), (std::vector<Message> { { 0xB0, 0, 0 }, { 0xC0, program, 0 } }))
            << program;
        // After the choice the focus returns to key 0, so letters play again at once.
        EXPECT_EQ(window().focusWidget(), key(0)) << program;
    }
}

TEST_F(InstrumentListTest, ChoosingByKeyboardSendsEachProgramPassedOn)
{
    QListWidget* list = window().soundList();
    // Each keystroke hands the focus back to the fret keys, so the lambda refocuses the list
    // before every key.
    const auto keyOnList = [&](Qt::Key k) {
        list->setFocus(); // each press hands the focus back, so come back to the list
        QTest::keyClick(list, k);
    };
    keyOnList(Qt::Key_Home);
    // Home, with nothing selected, chooses row 0 and sends the same bank-select and program pair
    // as a click.
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0xB0, 0, 0 }, { 0xC0, 0, 0 } }));
    // Seventy Down presses walk from row 0 to row 70, sending a program change at each step; only
    // the last one is checked.
    for (int i = 0; i < 70; ++i)
        keyOnList(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 70);
    EXPECT_EQ(service.messages().back(), (Message { 0xC0, 70, 0 }));
    service.clear();
    keyOnList(Qt::Key_End);
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0xB0, 0, 0 }, { 0xC0, 127, 0 } }));
    EXPECT_EQ(window().focusWidget(), key(0));
    // Single selection leaves only row 127 selected after End.
    EXPECT_EQ(list->selectedItems().size(), 1);
}

} // namespace
} // namespace fretlark::test
