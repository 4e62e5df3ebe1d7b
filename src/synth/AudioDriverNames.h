// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace fretlark {

// The audio systems the built-in synthesizer can be asked for by name: those
// FluidSynth was built with, and "pulseaudio", which the program always knows.
std::vector<std::string> audioDriverNames();

} // namespace fretlark
