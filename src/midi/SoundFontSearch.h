#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace fretlark {

// Where a General MIDI SoundFont is usually installed, most likely first:
// Debian's fluid-soundfont-gm, then the alternatives link and other
// distributions' places.
std::vector<std::filesystem::path> standardSoundFontPaths();

// The first candidate that is a regular file (links followed), if any.
std::optional<std::filesystem::path> findSoundFont(
    const std::vector<std::filesystem::path>& candidates);

} // namespace fretlark
