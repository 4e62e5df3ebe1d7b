// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/PlayerState.h"

namespace fretlark {

class EventPump;
class FretboardView;
class MIDI_CMD;

// The routines that tie a fret key's look to a note: shared by the hover and
// by computer-keyboard play. Everything goes to MIDI channel 0 at velocity 127.
class KeyPlayer {
public:
    KeyPlayer(FretboardView& view, MIDI_CMD& midi, EventPump& pump, PlayerState& state);

    // Shows the key down. Only from keyboard play (HoverActive not 1), and only
    // if the key was up, also starts the keyboard's note. -1 does nothing.
    void PressKey(int index);
    // Shows the key up and, from keyboard play, stops the keyboard's note even
    // if the key was already up, so that no note can be left hanging.
    void ReleaseKey(int index);
    // The fret key of a letter A to G by virtual-key code (so Shift and Caps
    // Lock do not matter), or -1; records the result in KeyboardKey. The key
    // is the one that plays the letter's pitch under the tuning.
    int LetterToKey(int keyCode);
    // Plays the key briefly, letting pending window events run twice on the way.
    // Does nothing once the help label has been clicked.
    void StrikeKey(int index);

    // Click on the help label: stops every later strike for the rest of the run.
    void onHelpClicked();

private:
    FretboardView& view_;
    MIDI_CMD& midi_;
    EventPump& pump_;
    PlayerState& state_;
};

} // namespace fretlark
