// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerRig.h"

#include <gtest/gtest.h>

#include <deque>

namespace fretlark::test {
namespace {

using Call = FakeFretboardView::Call;

// One key of each index range, the note it sounds and the key of the same
// pitch below index 100 (or -1 for the first range).
struct HoverCase {
    int index;
    int note;
    // The lower key of the same pitch that the hover also presses, e.g. 7 for 107 and 12 for 212;
    // -1 for key 26, which has no lower place.
    int companion;
};

// Runs each test below once for every HoverCase given at the instantiation.
class HoverSequence : public testing::TestWithParam<HoverCase> { };

// The strike of the hidden key 0: note 37 on and off around two event passes.
Timeline strike()
{
    // With the default hold and gap of 0 ms, a strike is a "process" pass before the note-on and
    // another before the note-off; 37 is one semitone below key 0's note 38.
    return { "process", msg(0x90, 37, 127), "sleep 0", "process", msg(0x90, 37, 0), "sleep 0" };
}

// The hovered key's note-on comes first, then the strike of key 0, then a repaint, an 800 ms hold
// and the 32 all-notes-off messages, with no message box shown.
TEST_P(HoverSequence, SendsNoteThenStrikeThenHoldsThenSilencesEveryChannel)
{
    const HoverCase c = GetParam();
    PlayerRig rig;
    rig.hover.onKeyMouseMove(c.index);

    const Timeline expected = Timeline { msg(0x90, c.note, 127) } + strike()
        + Timeline { "repaint", "sleep 800" } + allNotesOff();
    EXPECT_EQ(rig.timeline, expected);
    EXPECT_TRUE(rig.boxes.boxes.empty());
}

// After the help click the strike is skipped entirely: no "process" entry, a pump that never ran
// its events, and key 0 never set down.
TEST_P(HoverSequence, AfterHelpClickSendsOnlyTheNoteAndTheSilenceAndRunsNoEvents)
{
    const HoverCase c = GetParam();
    PlayerRig rig;
    rig.player.onHelpClicked();
    rig.hover.onKeyMouseMove(c.index);

    const Timeline expected
        = Timeline { msg(0x90, c.note, 127), "repaint", "sleep 800" } + allNotesOff();
    EXPECT_EQ(rig.timeline, expected);
    EXPECT_EQ(rig.pump.processCount, 0);
    // Key 0 being struck would show as a SetKey of key 0 to 1 anywhere in the log.
    for (const Call& call : rig.view.calls)
        EXPECT_NE(call, (Call { Call::SetKey, 0, 1 })) << "key 0 was struck";
}

TEST_P(HoverSequence, WritesTheViewInOrderAndLeavesOnlyTheHoveredKeyDown)
{
    const HoverCase c = GetParam();
    PlayerRig rig;
    // Left over from an earlier hover and from keyboard play.
    rig.view.setKeyValue(38, 1);
    rig.view.setKeyValue(22, 1);
    // Cleared so that the two setup writes are not compared with the hover's calls.
    rig.view.calls.clear();

    std::set<int> pressedWhileShown;
    int hoverActiveWhileShown = -1;
    std::set<int> pressedAtStrike;
    // Replacing the hook drops PlayerRig's repaint logging, which this test does not check.
    rig.view.onCall = [&](const Call& call) {
        if (call.kind == Call::ShowNote) {
            pressedWhileShown = rig.view.pressedKeys();
            hoverActiveWhileShown = rig.state.HoverActive;
        }
    };
    // Runs at each event pass; only the first pass, the one before the strike's note-on, is
    // captured.
    rig.pendingEvents = [&] {
        if (pressedAtStrike.empty())
            pressedAtStrike = rig.view.pressedKeys();
    };

    rig.hover.onKeyMouseMove(c.index);

    // Every key released first, in ascending order, then the tab cleared.
    const auto& keys = fretKeys();
    // Asserted first so that indexing the first keys.size() calls below cannot run past the end.
    ASSERT_GT(rig.view.calls.size(), keys.size());
    // The sweep sets every key to 0 in layout order, hidden keys included, before anything else is
    // written.
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(rig.view.calls[i], (Call { Call::SetKey, keys[i].index, 0 })) << "call " << i;
    const std::vector<Call> rest(rig.view.calls.begin() + keys.size(), rig.view.calls.end());

    // For 107 the rest reads: ClearTab, 7 up, 107 down, 7 down, ShowNote 107, ShowTab 107, SetTab,
    // 7 up, 0 down, 0 up, 7 up, Repaint; for 26 the companion steps drop out.
    std::vector<Call> expected { { Call::ClearTab } };
    if (c.companion >= 0)
        expected.push_back({ Call::SetKey, c.companion, 0 });
    expected.push_back({ Call::SetKey, c.index, 1 });
    if (c.companion >= 0)
        expected.push_back({ Call::SetKey, c.companion, 1 }); // pressed through PressKey
    expected.insert(expected.end(),
        { { Call::ShowNote, c.index }, { Call::ShowTab, c.index }, { Call::SetTab } });
    if (c.companion >= 0)
        expected.push_back({ Call::SetKey, c.companion, 0 });
    expected.insert(expected.end(), { { Call::SetKey, 0, 1 }, { Call::SetKey, 0, 0 } });
    if (c.companion >= 0)
        expected.push_back({ Call::SetKey, c.companion, 0 });
    expected.push_back({ Call::Repaint });
    EXPECT_EQ(rest, expected);

    // While the note is shown, both places of the pitch are down and HoverActive is 1.
    std::set<int> shownDown { c.index };
    if (c.companion >= 0)
        shownDown.insert(c.companion);
    EXPECT_EQ(pressedWhileShown, shownDown);
    EXPECT_EQ(hoverActiveWhileShown, 1);
    // By the strike's first pass the companion is already up again, leaving only key 0 and the
    // hovered key.
    EXPECT_EQ(pressedAtStrike, (std::set<int> { 0, c.index }));
    // Afterwards only the hovered key stays down: the sweep released 38 and 22, and HoverActive is
    // back to 0.
    EXPECT_EQ(rig.view.pressedKeys(), std::set<int> { c.index });
    EXPECT_EQ(rig.state.HoverActive, 0);
}

// One key from each hundreds range; the third argument names each test instance "key26", "key107"
// and "key212".
INSTANTIATE_TEST_SUITE_P(OneKeyOfEachRange, HoverSequence,
    testing::Values(HoverCase { 26, 64, -1 }, HoverCase { 107, 45, 7 }, HoverCase { 212, 50, 12 }),
    [](const testing::TestParamInfo<HoverCase>& info) {
        return "key" + std::to_string(info.param.index);
    });

// The same key twice gives two complete identical timelines, so a repeated move is not skipped.
TEST(HoverHandler, EveryMoveWithinOneKeyRunsTheWholeSequenceAgain)
{
    PlayerRig rig;
    rig.hover.onKeyMouseMove(26);
    rig.hover.onKeyMouseMove(26);

    const Timeline once = Timeline { msg(0x90, 64, 127) } + strike()
        + Timeline { "repaint", "sleep 800" } + allNotesOff();
    EXPECT_EQ(rig.timeline, once + once);
    EXPECT_EQ(rig.view.pressedKeys(), std::set<int> { 26 });
}

TEST(HoverHandler, AMoveDuringTheStrikeRunsOneCompleteNestedSequence)
{
    PlayerRig rig;
    bool moved = false;
    // std::exchange returns false only the first time, so only the outer strike's first event pass
    // starts a move.
    rig.pendingEvents = [&] {
        if (!std::exchange(moved, true))
            rig.hover.onKeyMouseMove(107);
    };
    rig.hover.onKeyMouseMove(26);

    const Timeline nested = Timeline { msg(0x90, 45, 127) } + strike()
        + Timeline { "repaint", "sleep 800" } + allNotesOff();
    // The nested sequence for 107 runs whole inside the outer strike's first pass; the outer
    // strike then resumes with its note-on, and the outer hold and silence come last.
    const Timeline expected = Timeline { msg(0x90, 64, 127), "process" } + nested
        + Timeline { msg(0x90, 37, 127), "sleep 0", "process", msg(0x90, 37, 0), "sleep 0",
              "repaint", "sleep 800" }
        + allNotesOff();
    EXPECT_EQ(rig.timeline, expected);
    EXPECT_EQ(rig.view.notesShown(), (std::vector<int> { 26, 107 }));
    // The outer sequence does not press 26 again after the nested one, so only 107 is left down.
    EXPECT_EQ(rig.view.pressedKeys(), std::set<int> { 107 });
    EXPECT_EQ(rig.state.HoverActive, 0);
    // The nested sequence ran at depth 2, and the depth unwinds to 0 once both have returned.
    EXPECT_EQ(rig.hover.deepestDepth(), 2);
    EXPECT_EQ(rig.hover.depth(), 0);
}

TEST(HoverHandler, AMoveInsideANestedSequenceIsDropped)
{
    PlayerRig rig;
    // Every event pass starts a move to 38, at whatever depth the handler is.
    rig.pendingEvents = [&] { rig.hover.onKeyMouseMove(38); };
    rig.hover.onKeyMouseMove(26);

    // Both event passes of the outer strike start a nested sequence; the four
    // passes inside those find the bound reached.
    EXPECT_EQ(rig.view.notesShown(), (std::vector<int> { 26, 38, 38 }));
    // Two nested sequences, each with two event passes whose moves are dropped: 2 × 2 = 4.
    EXPECT_EQ(rig.hover.droppedMoves(), 4);
    EXPECT_EQ(rig.hover.deepestDepth(), HoverHandler::kMaxDepth);
    EXPECT_EQ(rig.view.pressedKeys(), std::set<int> { 38 });
    // The last 32 entries, the length of allNotesOff(), must be the outer sequence's silence.
    const Timeline tail(rig.timeline.end() - 32, rig.timeline.end());
    EXPECT_EQ(tail, allNotesOff());
}

TEST(HoverHandler, AKeyPressDuringTheStrikeSoundsItsNoteAtOnce)
{
    PlayerRig rig;
    bool pressed = false;
    rig.pendingEvents = [&] {
        // Key code 65 maps to key 19, whose note is 57.
        if (!std::exchange(pressed, true))
            rig.keyboard.onKeyDown(65); // A
    };
    rig.hover.onKeyMouseMove(112);

    // Key 112's note 50 comes first; the letter's 57 is sent inside the first pass, before the
    // strike's note-on.
    const Timeline expected = Timeline { msg(0x90, 50, 127), "process", msg(0x90, 57, 127) }
        + Timeline { msg(0x90, 37, 127), "sleep 0", "process", msg(0x90, 37, 0), "sleep 0",
              "repaint", "sleep 800" }
        + allNotesOff();
    EXPECT_EQ(rig.timeline, expected);
    // The hover's end leaves the letter's key 19 down beside the hovered 112.
    EXPECT_EQ(rig.view.pressedKeys(), (std::set<int> { 19, 112 }));
}

TEST(HoverHandler, AStormOfMovesAtTheEventPassesStaysWithinTheDepthBound)
{
    PlayerRig rig;
    // A thousand moves sweeping back and forth over every fret key; each event
    // pass delivers the ten that have arrived since the last one.
    std::deque<int> pending;
    const auto& keys = fretKeys();
    for (int i = 0; pending.size() < 1000; ++i) {
        // Skips the first two layout entries, the hidden keys 0 and 1, and cycles through the
        // other 78: i = 0 gives keys[2], i = 77 gives keys[79], i = 78 wraps back to keys[2].
        const int index = keys[2 + i % (keys.size() - 2)].index;
        pending.push_back(index);
    }
    int deepestSeen = 0;
    rig.pendingEvents = [&] {
        // The depth is sampled before this pass delivers its moves, so it shows how deep the pass
        // itself runs.
        deepestSeen = std::max(deepestSeen, rig.hover.depth());
        for (int n = 0; n < 10 && !pending.empty(); ++n) {
            const int index = pending.front();
            pending.pop_front();
            rig.hover.onKeyMouseMove(index);
        }
    };

    // Whatever is left after a sequence is delivered by the event loop itself.
    while (!pending.empty()) {
        const int index = pending.front();
        pending.pop_front();
        rig.hover.onKeyMouseMove(index);
    }

    // Each sequence that started showed exactly one note, and each move either started one or was
    // dropped, so the two add up to the 1000 moves.
    const int sequences = static_cast<int>(rig.view.notesShown().size());
    EXPECT_EQ(sequences + rig.hover.droppedMoves(), 1000);
    EXPECT_GT(rig.hover.droppedMoves(), 0);
    EXPECT_EQ(deepestSeen, HoverHandler::kMaxDepth);
    EXPECT_EQ(rig.hover.deepestDepth(), HoverHandler::kMaxDepth);
    EXPECT_EQ(rig.hover.depth(), 0);
    EXPECT_EQ(rig.state.HoverActive, 0);
    // Whatever the nesting, only one key is left down at the end.
    EXPECT_EQ(rig.view.pressedKeys().size(), 1u);
    const Timeline tail(rig.timeline.end() - 32, rig.timeline.end());
    EXPECT_EQ(tail, allNotesOff());
    // Each sequence ends with its own hold and silence.
    EXPECT_EQ(std::count(rig.pump.sleeps.begin(), rig.pump.sleeps.end(), 800), sequences);
}

} // namespace
} // namespace fretlark::test

namespace fretlark::test {
namespace {

// Quit handled at the strike's event pass ends the program: the interrupted
// sequence must neither hold nor send to the port that Quit has just closed.
TEST(HoverHandler, QuitDuringTheStrikeStopsTheInterruptedSequence)
{
    // Covers one key of each hundreds range; index % 100 + 38 gives the notes 64, 45 and 50.
    for (int index : { 26, 107, 212 }) {
        PlayerRig rig;
        // The first event pass closes the port and ends the program, as Quit does.
        rig.pendingEvents = [&] {
            rig.port.CloseOutputPort();
            rig.pump.setProgramEnding();
        };
        rig.hover.onKeyMouseMove(index);
        // Only the hovered note and the first pass are logged: no strike note, no hold, and no
        // silence to the closed port.
        EXPECT_EQ(rig.timeline, (Timeline { msg(0x90, index % 100 + 38, 127), "process" }))
            << index;
        // Nothing sent to the closed port, so no error box is raised.
        EXPECT_TRUE(rig.boxes.boxes.empty()) << index;
        EXPECT_EQ(rig.hover.depth(), 0) << index;
    }
}

} // namespace
} // namespace fretlark::test
