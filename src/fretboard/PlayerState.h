// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/Tuning.h"

#include <cstdint>

namespace fretlark {

// The main window's variables shared by the hover, the strike and keyboard play.
struct PlayerState {
    // Key chosen by the latest computer-keyboard event, or -1 when that event
    // was no letter A to G. Nothing reads it before the first keyboard event;
    // -1 ("no key") until then.
    std::int16_t KeyboardKey = -1;
    // 1 while a hover sequence lights keys: PressKey and ReleaseKey then only
    // show the key and leave the sound to the hover.
    int HoverActive = 0;
    // The strike's waits after its note on and after its note off. Nothing
    // changes them, so a strike only yields the thread twice.
    std::int32_t StrikeHoldMs = 0;
    std::int32_t StrikeGapMs = 0;
    // Set by a click on the help label and never cleared: from then on the
    // strike does nothing at all.
    bool StopRequested = false;
    // What the open strings are tuned to: the pitch of every key and letter
    // played follows it.
    Tuning tuning;
};

} // namespace fretlark
