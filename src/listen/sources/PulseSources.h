// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace fretlark {

// A source of the sound server, as the Listen menu shows it.
struct PulseSourceEntry {
    std::string name; // the server's name for it, kept in the settings
    std::string description; // what the user reads: "Built-in Audio Analog Stereo"
    bool monitor = false; // the sound going to an output, not a microphone
};

// The sound server's sources, microphones first and monitors last, each group
// in the server's order. Empty when no server answers within a short wait;
// no server is ever started for this.
std::vector<PulseSourceEntry> pulseSources();

} // namespace fretlark
