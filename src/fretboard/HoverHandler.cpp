#include "fretboard/HoverHandler.h"

#include "fretboard/FretboardMidi.h"
#include "fretboard/FretboardView.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/KeyPlayer.h"
#include "fretboard/PlayerState.h"
#include "midi/MIDI_CMD.h"
#include "platform/EventPump.h"

#include <algorithm>

namespace fretlark {

namespace {

constexpr int kChannel = kFretboardChannel;
constexpr int kVelocity = kFretboardVelocity;
// Key 0 lies hidden under a frame; striking it is the strike's only job here.
constexpr int kStrikeIndex = 0;

} // namespace

HoverHandler::HoverHandler(
    FretboardView& view, MIDI_CMD& midi, EventPump& pump, PlayerState& state, KeyPlayer& player)
    : view_(view)
    , midi_(midi)
    , pump_(pump)
    , state_(state)
    , player_(player)
{
}

void HoverHandler::onKeyMouseMove(int index)
{
    if (depth_ >= kMaxDepth) {
        ++dropped_;
        return;
    }
    ++depth_;
    deepest_ = std::max(deepest_, depth_);
    runSequence(index);
    --depth_;
}

void HoverHandler::runSequence(int index)
{
    for (const FretKey& key : fretKeys())
        view_.setKeyValue(key.index, 0);
    view_.clearTabHighlighting();

    if (index < 100) {
        view_.setKeyValue(index, 1);
        state_.HoverActive = 1;
        // Finds the key down already, so it neither changes nor sends anything:
        // the hover sends its own note below.
        player_.PressKey(index);
        view_.showNote(index);
        view_.showTab(index);
        view_.setTabHighlighting();
        midi_.NoteOn(kChannel, index + kKeyToNote, kVelocity);
        player_.StrikeKey(kStrikeIndex);
        if (pump_.programEnding())
            return; // quit while the strike let events run: nothing more
    } else if (index != 100 && index != 200) {
        // The same pitch at the first place it can be played: the companion is
        // shown down while the display changes, and is up again by the time the
        // note sounds, so that only the hovered key stays down.
        const int hundreds = index > 200 ? 200 : 100;
        const int companion = index - hundreds;
        view_.setKeyValue(companion, 0);
        view_.setKeyValue(index, 1);
        state_.HoverActive = 1;
        player_.PressKey(companion);
        view_.showNote(index);
        view_.showTab(index);
        view_.setTabHighlighting();
        midi_.NoteOn(kChannel, companion + kKeyToNote, kVelocity);
        view_.setKeyValue(companion, 0);
        player_.StrikeKey(kStrikeIndex);
        if (pump_.programEnding())
            return;
        // Again: the events run inside the strike may have pressed it.
        view_.setKeyValue(companion, 0);
    }

    // The wait blocks the window, so what changed must be painted first to be
    // seen while the note sounds.
    view_.repaintNow();
    pump_.sleepMs(kHoldMs);
    midi_.AllNotesOff();
    state_.HoverActive = 0;
}

} // namespace fretlark
