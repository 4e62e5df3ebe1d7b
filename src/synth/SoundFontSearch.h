// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace fretlark {

// The SoundFonts the built-in synthesizer looks for, in this order: the one the
// user named, FluidSynth's own synth.default-soundfont setting, the
// distribution's default links (an administrator's choice through
// update-alternatives on Debian), then the usual places of other packages and
// distributions. Each path appears once.
std::vector<std::filesystem::path> soundFontSearchOrder(
    const std::optional<std::filesystem::path>& userChoice = std::nullopt);

// Where a General MIDI SoundFont is usually installed, after the default links.
std::vector<std::filesystem::path> standardSoundFontPaths();

// The first candidate that is a regular file (links followed), if any.
std::optional<std::filesystem::path> findSoundFont(
    const std::vector<std::filesystem::path>& candidates);

} // namespace fretlark
