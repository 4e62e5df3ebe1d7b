// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// Every message of the fretboard goes to channel 0, every note-on at full
// velocity. The chosen instrument is sent to the same channel, from bank 0, so
// that the notes play on it.
inline constexpr int kFretboardChannel = 0;
inline constexpr int kFretboardVelocity = 127;
inline constexpr int kInstrumentBank = 0;

} // namespace fretlark
