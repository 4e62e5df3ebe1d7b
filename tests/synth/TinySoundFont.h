// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace fretlark::test {

// SoundFont files in memory: one preset (bank 0, program 0) playing one
// sample, a second of a sine at `hz` recorded as MIDI note `rootNote`, looped,
// over the whole keyboard. The SF2 holds 16-bit samples; the SF3 an Ogg
// Vorbis compressed one.
std::string tinySf2(double hz = 440.0, int rootNote = 69);
std::string tinySf3(double hz = 440.0, int rootNote = 69);

} // namespace fretlark::test
