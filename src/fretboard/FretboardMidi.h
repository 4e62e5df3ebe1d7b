// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// Every message of the fretboard goes to channel 0, every note-on at full
// velocity.
inline constexpr int kFretboardChannel = 0;
inline constexpr int kFretboardVelocity = 127;

} // namespace fretlark
