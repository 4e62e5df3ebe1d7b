// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// The fret key that a letter A to G of the computer keyboard plays, by the
// letter's virtual-key code (65 'A' to 71 'G', the same with Shift or Caps
// Lock), or kNoKey for any other code. The letters play the natural notes A3
// to G4 at their lowest places on the top three strings.
int letterKeyIndex(int keyCode);

class Tuning;
// The same under a tuning: the letters keep their pitches, A3 to G4, and play
// the key at the lowest fret that sounds them.
int letterKeyIndex(int keyCode, const Tuning& tuning);

} // namespace fretlark
