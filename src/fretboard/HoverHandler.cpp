// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/HoverHandler.h"

#include "fretboard/FretboardMidi.h"
#include "fretboard/FretboardView.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/KeyPlayer.h"
#include "fretboard/PlayerState.h"
#include "fretboard/Tuning.h"
#include "midi/MIDI_CMD.h"
#include "platform/EventPump.h"

#include <algorithm>

namespace fretlark {

namespace {

constexpr int kChannel = kFretboardChannel;
constexpr int kVelocity = kFretboardVelocity;
// Key 0 lies hidden under a frame; striking it is the strike's only job here.
constexpr int kStrikeIndex = kFocusKey;

// The first place of a fret key's pitch under the tuning; the hidden keys
// sound through themselves.
int soundingKey(int index, const Tuning& tuning)
{
    const FretKey* key = findFretKey(index);
    if (!key || key->string == 0)
        return pitchNumber(index);
    return firstPlaceOf(keyMidiNote(index, tuning), tuning);
}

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

    if (placeOfPitch(index) != kNoPlace) {
        // A key past its pitch's lowest place shows itself and sounds through
        // that first place (in standard tuning the key whose index is the
        // pitch number). The first place is shown down while the display
        // changes and is up again by the time the note sounds, so that only
        // the hovered key stays down.
        const int shown = index;
        const int sounding = soundingKey(index, state_.tuning);
        const bool elsewhere = sounding != shown;
        if (elsewhere)
            view_.setKeyValue(sounding, 0);
        view_.setKeyValue(shown, 1);
        state_.HoverActive = 1;
        // Lights the first place, or finds the hovered key down already, and
        // sends nothing either way: the hover sends its own note below.
        player_.PressKey(sounding);
        view_.showNote(shown);
        view_.showTab(shown);
        view_.setTabHighlighting();
        midi_.NoteOn(kChannel, keyMidiNote(sounding, state_.tuning), kVelocity);
        if (elsewhere)
            view_.setKeyValue(sounding, 0);
        player_.StrikeKey(kStrikeIndex);
        if (pump_.programEnding())
            return; // quit while the strike let events run: nothing more
        // Again: the events run inside the strike may have pressed it.
        if (elsewhere)
            view_.setKeyValue(sounding, 0);
    }

    // The wait blocks the window, so what changed must be painted first to be
    // seen while the note sounds.
    view_.repaintNow();
    pump_.sleepMs(kHoldMs);
    midi_.AllNotesOff();
    state_.HoverActive = 0;
}

} // namespace fretlark
