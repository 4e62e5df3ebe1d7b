#include "fretboard/KeyPlayer.h"

#include "fretboard/FretboardMidi.h"
#include "fretboard/FretboardView.h"
#include "fretboard/KeyLayout.h"
#include "midi/MIDI_CMD.h"
#include "platform/EventPump.h"

namespace fretlark {

namespace {

constexpr int kChannel = kFretboardChannel;
constexpr int kVelocity = kFretboardVelocity;
// The keyboard's notes use KeyboardKey, which keyboard play sets to the
// pressed key right before.
// The strike sounds one semitone below the key's own note.
constexpr int kStrikeToNote = 37;

// The letters play the natural notes A3 to G4 at the lowest place on the top
// three strings. Searched in this order; the first match wins.
struct LetterKey {
    int keyCode;
    int index;
};
constexpr LetterKey kLetterKeys[] = {
    { 69, 26 }, // E: E4, 1st string open
    { 70, 27 }, // F: F4, 1st string fret 1
    { 71, 29 }, // G: G4, 1st string fret 3
    { 65, 19 }, // A: A3, 3rd string fret 2
    { 66, 21 }, // B: B3, 2nd string open
    { 67, 22 }, // C: C4, 2nd string fret 1
    { 68, 24 }, // D: D4, 2nd string fret 3
};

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
    midi_.NoteOn(kChannel, state_.KeyboardKey + kKeyToNote, kVelocity);
}

void KeyPlayer::ReleaseKey(int index)
{
    if (index == kNoKey)
        return;
    view_.setKeyValue(index, 0);
    if (state_.HoverActive == 1)
        return;
    midi_.NoteOff(kChannel, state_.KeyboardKey + kKeyToNote);
}

int KeyPlayer::LetterToKey(int keyCode)
{
    int result = kNoKey;
    state_.KeyboardKey = kNoKey;
    for (const LetterKey& letter : kLetterKeys) {
        if (letter.keyCode == keyCode) {
            result = letter.index;
            state_.KeyboardKey = static_cast<std::int16_t>(result);
            break;
        }
    }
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
    midi_.NoteOn(kChannel, index + kStrikeToNote, kVelocity);
    pump_.sleepMs(state_.StrikeHoldMs);
    view_.setKeyValue(index, 0);
    pump_.processPendingEvents();
    if (pump_.programEnding())
        return;
    midi_.NoteOff(kChannel, index + kStrikeToNote);
    pump_.sleepMs(state_.StrikeGapMs);
}

void KeyPlayer::onHelpClicked() { state_.StopRequested = true; }

} // namespace fretlark
