// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace fretlark::test {

// A SoundFont 3 file in memory: one preset (bank 0, program 0) playing one
// Ogg Vorbis compressed sample, a second of a sine at `hz` recorded as MIDI
// note `rootNote`, over the whole keyboard.
std::string tinySf3(double hz = 440.0, int rootNote = 69);

} // namespace fretlark::test
