/*
 * Finds a General MIDI SoundFont: a fixed list of usual install places, and a search that takes
 * the first candidate, from any list the caller passes, that is a regular file.
 */
#include "midi/SoundFontSearch.h"

#include <system_error>

namespace fretlark {

std::vector<std::filesystem::path> standardSoundFontPaths()
{
    return {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", // Debian, Ubuntu: fluid-soundfont-gm
        "/usr/share/sounds/sf2/default-GM.sf2", // Debian alternatives link
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/soundfonts/FluidR3_GM.sf2", // Fedora, Arch
        "/usr/share/soundfonts/default.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf3/MuseScore_General.sf3",
    };
}

std::optional<std::filesystem::path> findSoundFont(
    const std::vector<std::filesystem::path>& candidates)
{
    for (const auto& candidate : candidates) {
        std::error_code error;
        // A failed check (no such directory, no permission) reports false through the error code
        // rather than throwing, so the search moves on to the next candidate.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace fretlark
