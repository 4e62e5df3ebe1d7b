// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/KeyPlayer.h"

#include "fretboard/FretboardMidi.h"
#include "fretboard/FretboardView.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/LetterKeys.h"
#include "fretboard/Tuning.h"
#include "midi/MIDI_CMD.h"
#include "platform/EventPump.h"

namespace fretlark {

namespace {

constexpr int kChannel = kFretboardChannel;
constexpr int kVelocity = kFretboardVelocity;
// The strike sounds one semitone below the key's own note.
int strikeNote(int index) { return midiNote(index) - 1; }

} // namespace

KeyPlayer::KeyPlayer(FretboardView& view, MIDI_CMD& midi, EventPump& pump, PlayerState& state)
    : view_(view)
    , midi_(midi)
    , pump_(pump)
    , state_(state)
{
}

void KeyPlayer::PressKey(int index)
{
    if (index == kNoKey)
        return;
    // A key already down is already sounding (or was lit by a hover): a
    // repeated key press must not restart its note.
    if (view_.keyValue(index) == 1)
        return;
    view_.setKeyValue(index, 1);
    if (state_.HoverActive == 1)
        return;
    // The note is KeyboardKey's, which keyboard play sets to this key right before.
    midi_.NoteOn(kChannel, keyMidiNote(state_.KeyboardKey, state_.tuning), kVelocity);
}

void KeyPlayer::ReleaseKey(int index)
{
    if (index == kNoKey)
        return;
    view_.setKeyValue(index, 0);
    if (state_.HoverActive == 1)
        return;
    midi_.NoteOff(kChannel, keyMidiNote(state_.KeyboardKey, state_.tuning));
}

int KeyPlayer::LetterToKey(int keyCode)
{
    const int result = letterKeyIndex(keyCode, state_.tuning);
    state_.KeyboardKey = static_cast<std::int16_t>(result);
    return result;
}

void KeyPlayer::StrikeKey(int index)
{
    if (state_.StopRequested)
        return;
    view_.setKeyValue(index, 1);
    pump_.processPendingEvents();
    if (pump_.programEnding())
        return;
    midi_.NoteOn(kChannel, strikeNote(index), kVelocity);
    pump_.sleepMs(state_.StrikeHoldMs);
    view_.setKeyValue(index, 0);
    pump_.processPendingEvents();
    if (pump_.programEnding())
        return;
    midi_.NoteOff(kChannel, strikeNote(index));
    pump_.sleepMs(state_.StrikeGapMs);
}

void KeyPlayer::onHelpClicked() { state_.StopRequested = true; }

} // namespace fretlark
