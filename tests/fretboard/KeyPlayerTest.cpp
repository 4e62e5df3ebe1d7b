// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerRig.h"

#include <gtest/gtest.h>

namespace fretlark::test {
namespace {

using Call = FakeFretboardView::Call;

enum class Op { Press, Release };

struct KeyCase {
    const char* name;
    Op op;
    int index;
    // Written to the view only when index is not -1, since setKeyValue fails on an index no key
    // has.
    int valueBefore; // of key(index); ignored for -1
    int hoverActive;
    // The key of the last letter pressed; its note, not that of index, is the one sent.
    int keyboardKey;
    int valueAfter;
    Timeline sent;
};

class PressAndRelease : public testing::TestWithParam<KeyCase> { };

TEST_P(PressAndRelease, ShowsTheKeyAndSoundsOnlyFromTheKeyboard)
{
    const KeyCase& c = GetParam();
    PlayerRig rig;
    // Sets the key's starting value and then clears the log, so only the player's calls are
    // checked.
    if (c.index >= 0)
        rig.view.setKeyValue(c.index, c.valueBefore);
    rig.view.calls.clear();
    rig.state.HoverActive = c.hoverActive;
    // Narrowed to std::int16_t because that is the field's type.
    rig.state.KeyboardKey = static_cast<std::int16_t>(c.keyboardKey);

    if (c.op == Op::Press)
        rig.player.PressKey(c.index);
    else
        rig.player.ReleaseKey(c.index);

    EXPECT_EQ(rig.timeline, c.sent);
    if (c.index >= 0) {
        EXPECT_EQ(rig.view.keyValue(c.index), c.valueAfter);
    } else {
        // With no key, the player neither sounds nor writes the view at all.
        EXPECT_TRUE(rig.view.calls.empty());
    }
}

// A press sounds only when the key was up and HoverActive is not 1; a release sends its note-off
// whenever HoverActive is not 1, even for a key already up.
const KeyCase kKeyCases[] = {
    { "PressNoKey", Op::Press, -1, 0, 0, -1, 0, {} },
    { "ReleaseNoKey", Op::Release, -1, 0, 0, -1, 0, {} },
    { "PressUpKeyFromKeyboard", Op::Press, 22, 0, 0, 22, 1, { msg(0x90, 60, 127) } },
    { "PressDownKeyFromKeyboard", Op::Press, 22, 1, 0, 22, 1, {} },
    { "PressUpKeyInHover", Op::Press, 7, 0, 1, 22, 1, {} },
    { "PressDownKeyInHover", Op::Press, 7, 1, 1, 22, 1, {} },
    { "ReleaseDownKeyFromKeyboard", Op::Release, 22, 1, 0, 22, 0, { msg(0x90, 60, 0) } },
    { "ReleaseUpKeyStillStopsTheNote", Op::Release, 22, 0, 0, 22, 0, { msg(0x90, 60, 0) } },
    { "ReleaseInHover", Op::Release, 22, 1, 1, 22, 0, {} },
    // The note is the keyboard's, whichever key is shown.
    { "PressSoundsKeyboardKeysNote", Op::Press, 19, 0, 0, 26, 1, { msg(0x90, 64, 127) } },
    { "ReleaseStopsKeyboardKeysNote", Op::Release, 19, 1, 0, 26, 0, { msg(0x90, 64, 0) } },
    // Any value but 1 counts as "not in a hover".
    { "HoverActiveOtherThanOne", Op::Press, 22, 0, 2, 22, 1, { msg(0x90, 60, 127) } },
};

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, PressAndRelease, testing::ValuesIn(kKeyCases),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(LetterToKey, MapsTheLettersByKeyCodeAndEverythingElseToNoKey)
{
    struct Case {
        int keyCode;
        int index;
    };
    // Codes 65 to 71 (A to G) map to keys 19, 21, 22, 24, 26, 27 and 29; every other code,
    // lower-case and keypad included, maps to -1.
    const Case cases[] = {
        { 65, 19 },
        { 66, 21 },
        { 67, 22 },
        { 68, 24 },
        { 69, 26 },
        { 70, 27 },
        { 71, 29 },
        { 97, -1 }, // numeric keypad 1, also lower-case 'a' as a character
        { 72, -1 }, // H
        { 64, -1 },
        { 16, -1 },
        { 48, -1 },
        { 112, -1 },
        { 0, -1 },
        { -1, -1 },
    };
    for (const Case& c : cases) {
        PlayerRig rig;
        // Set to a stale value to show that every lookup overwrites it, even with -1.
        rig.state.KeyboardKey = 33; // from an earlier event
        EXPECT_EQ(rig.player.LetterToKey(c.keyCode), c.index) << "code " << c.keyCode;
        EXPECT_EQ(rig.state.KeyboardKey, c.index) << "code " << c.keyCode;
        EXPECT_TRUE(rig.timeline.empty());
    }
}

// Hold and gap are set to 5 and 7 so the two sleeps can be told apart; key 0 is down at the first
// pass and up at the second.
TEST(StrikeKey, LightsTheKeyAndSoundsOneSemitoneBelowItAroundTwoEventPasses)
{
    PlayerRig rig;
    std::vector<int> keyZeroAtPass;
    rig.pendingEvents = [&] { keyZeroAtPass.push_back(rig.view.keyValue(0)); };
    rig.state.StrikeHoldMs = 5;
    rig.state.StrikeGapMs = 7;

    rig.player.StrikeKey(0);

    EXPECT_EQ(rig.timeline,
        (Timeline {
            "process", msg(0x90, 37, 127), "sleep 5", "process", msg(0x90, 37, 0), "sleep 7" }));
    EXPECT_EQ(keyZeroAtPass, (std::vector<int> { 1, 0 }));
    EXPECT_EQ(rig.view.keyValue(0), 0);
}

TEST(StrikeKey, DoesNothingAtAllOnceTheHelpLabelWasClicked)
{
    PlayerRig rig;
    rig.view.setKeyValue(0, 1);
    rig.view.calls.clear();
    // Two clicks are made before checking that a stop has been requested.
    rig.player.onHelpClicked();
    rig.player.onHelpClicked();
    EXPECT_TRUE(rig.state.StopRequested);

    rig.player.StrikeKey(0);

    EXPECT_TRUE(rig.timeline.empty());
    EXPECT_TRUE(rig.view.calls.empty());
    // Key 0 is left at the 1 set above, so the strike did not even release it.
    EXPECT_EQ(rig.view.keyValue(0), 1);
}

// The click arrives at both passes, yet the strike already under way sends both its note-on and
// its note-off.
TEST(StrikeKey, AHelpClickDuringAStrikeLetsThatStrikeFinish)
{
    PlayerRig rig;
    rig.pendingEvents = [&] { rig.player.onHelpClicked(); };
    rig.player.StrikeKey(0);

    EXPECT_EQ(rig.timeline,
        (Timeline {
            "process", msg(0x90, 37, 127), "sleep 0", "process", msg(0x90, 37, 0), "sleep 0" }));
}

} // namespace
} // namespace fretlark::test
