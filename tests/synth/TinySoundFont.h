// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace fretlark::test {

// Where the one preset of a tiny SoundFont sits.
struct TinyPreset {
    int bank = 0;
    int program = 0;
};

// SoundFont files in memory: one preset playing one sample, a second of a
// sine at `hz` recorded as MIDI note `rootNote`, looped, over the whole
// keyboard. The SF2 holds 16-bit samples; the SF3 an Ogg Vorbis compressed one.
std::string tinySf2(double hz = 440.0, int rootNote = 69, TinyPreset preset = {});
std::string tinySf3(double hz = 440.0, int rootNote = 69);

// The SoundFont without the version chunk the format asks for, which
// FluidSynth does without and our reader does not. A comment of the same size
// stands in its place.
std::string withoutVersion(std::string soundFont);

} // namespace fretlark::test
