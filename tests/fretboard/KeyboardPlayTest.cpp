// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerRig.h"

#include <gtest/gtest.h>

namespace fretlark::test {
namespace {

// Key codes: A, C and F map to keys 19, 22 and 27; Shift and numeric keypad 1 map to no key.
constexpr int kA = 65, kC = 67, kF = 70, kShift = 16, kNumpad1 = 97;

TEST(KeyboardPlay, ALetterSoundsWhileHeldAndMovesTheFocusToKeyZero)
{
    PlayerRig rig;
    int focusBeforeLookup = -1;
    // Records the focus count at each view write; the value 1 after the key-down shows the focus
    // moved before the key was written.
    rig.view.onCall = [&](const FakeFretboardView::Call&) { focusBeforeLookup = rig.focusCalls; };

    rig.keyboard.onKeyDown(kA);
    EXPECT_EQ(focusBeforeLookup, 1);
    EXPECT_EQ(rig.view.pressedKeys(), std::set<int> { 19 });
    rig.keyboard.onKeyUp(kA);

    EXPECT_EQ(rig.timeline, (Timeline { msg(0x90, 57, 127), msg(0x90, 57, 0) }));
    EXPECT_TRUE(rig.view.pressedKeys().empty());
    // One focus move from the key-down; the key-up adds none.
    EXPECT_EQ(rig.focusCalls, 1) << "a release does not move the focus";
}

TEST(KeyboardPlay, RepeatedPressesOfAHeldLetterSendNothingMore)
{
    PlayerRig rig;
    rig.keyboard.onKeyDown(kA);
    rig.keyboard.onKeyDown(kA);
    rig.keyboard.onKeyDown(kA);
    EXPECT_EQ(rig.timeline, (Timeline { msg(0x90, 57, 127) }));
    // The focus moves on every key-down, repeat or not, while the note is sent once.
    EXPECT_EQ(rig.focusCalls, 3);
}

TEST(KeyboardPlay, LettersReleasedInAnyOrderEachStopTheirOwnNote)
{
    PlayerRig rig;
    rig.keyboard.onKeyDown(kA);
    rig.keyboard.onKeyDown(kC);
    rig.keyboard.onKeyUp(kA);

    EXPECT_EQ(
        rig.timeline, (Timeline { msg(0x90, 57, 127), msg(0x90, 60, 127), msg(0x90, 57, 0) }));
    // Releasing A leaves C's key 22 down and C's note sounding.
    EXPECT_EQ(rig.view.pressedKeys(), std::set<int> { 22 });
}

TEST(KeyboardPlay, OtherKeysOnlyMoveTheFocusAndForgetTheKeyboardKey)
{
    PlayerRig rig;
    rig.keyboard.onKeyDown(kA);
    rig.timeline.clear();

    for (int code : { kShift, kNumpad1 }) {
        rig.keyboard.onKeyDown(code);
        EXPECT_EQ(rig.state.KeyboardKey, -1);
        rig.keyboard.onKeyUp(code);
        EXPECT_EQ(rig.state.KeyboardKey, -1);
    }
    EXPECT_TRUE(rig.timeline.empty());
    // One focus move for A and one for each of the two other key-downs: 3.
    EXPECT_EQ(rig.focusCalls, 3);
    // A was never released, so its key 19 stays down.
    EXPECT_EQ(rig.view.pressedKeys(), std::set<int> { 19 });
}

TEST(KeyboardPlay, ALetterWhoseKeyAHoverLeftDownIsSilentButItsReleaseStopsTheNote)
{
    PlayerRig rig;
    // A hover leaves its key down, so C finds key 22 already pressed and sends no note-on.
    rig.hover.onKeyMouseMove(22); // C4, left down after the hover
    rig.timeline.clear();

    rig.keyboard.onKeyDown(kC);
    EXPECT_TRUE(rig.timeline.empty());
    rig.keyboard.onKeyUp(kC);

    EXPECT_EQ(rig.timeline, (Timeline { msg(0x90, 60, 0) }));
    EXPECT_TRUE(rig.view.pressedKeys().empty());
}

TEST(KeyboardPlay, AHoverSilencesAHeldLetterWhoseReleaseStillSendsItsNoteOff)
{
    PlayerRig rig;
    rig.keyboard.onKeyDown(kA);
    // The hover ends with all-notes-off, which silences A's note.
    rig.hover.onKeyMouseMove(38);
    rig.timeline.clear();

    rig.keyboard.onKeyUp(kA);
    EXPECT_EQ(rig.timeline, (Timeline { msg(0x90, 57, 0) }));
}

TEST(KeyboardPlay, ClickingTheNoteLetterShowsFOnlyWhileTheFirstStringFIsDown)
{
    PlayerRig rig;
    // Gives "F" only while key 27, the first string's F, is down, whether a letter or a hover put
    // it there.
    EXPECT_EQ(rig.keyboard.onNoteLetterClicked(), std::nullopt);
    rig.keyboard.onKeyDown(kF);
    EXPECT_EQ(rig.keyboard.onNoteLetterClicked(), "F");
    rig.keyboard.onKeyUp(kF);
    EXPECT_EQ(rig.keyboard.onNoteLetterClicked(), std::nullopt);
    rig.hover.onKeyMouseMove(27);
    EXPECT_EQ(rig.keyboard.onNoteLetterClicked(), "F");
}

} // namespace
} // namespace fretlark::test
