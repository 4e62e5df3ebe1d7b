#pragma once

namespace fretlark {

// Every message of the fretboard goes to channel 0, every note-on at full
// velocity.
inline constexpr int kFretboardChannel = 0;
inline constexpr int kFretboardVelocity = 127;
// A fret key's MIDI note is its pitch number + 38 (index 2 is E2, note 40).
inline constexpr int kKeyToNote = 38;

} // namespace fretlark
