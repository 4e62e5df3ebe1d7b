// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/SoundFontSearch.h"

#include "synth/FluidHandles.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace fretlark {

namespace {

// FluidSynth's compiled-in default, which a distribution sets to its own
// SoundFont; empty when it has none.
std::filesystem::path fluidSynthDefaultSoundFont()
{
    // A fresh settings object, made only to read the compiled-in default; the FluidSettings handle
    // deletes it on every return.
    const FluidSettings settings(new_fluid_settings());
    if (!settings)
        return {};
    char* value = nullptr;
    // A failed read or a null value gives an empty path, which add() in soundFontSearchOrder
    // skips.
    if (fluid_settings_dupstr(settings.get(), "synth.default-soundfont", &value) != FLUID_OK)
        return {};
    std::filesystem::path path = value ? value : "";
    // The path has already copied the string, so the duplicate from fluid_settings_dupstr can be
    // freed here.
    fluid_free(value);
    return path;
}

} // namespace

std::vector<std::filesystem::path> soundFontSearchOrder(
    const std::optional<std::filesystem::path>& userChoice)
{
    std::vector<std::filesystem::path> order;
    // Empty paths and repeats are dropped, so each path keeps its first place. For example, when
    // the user chose /usr/share/sounds/sf2/default-GM.sf2, it stays first and the later
    // default-link entry is skipped.
    const auto add = [&order](const std::filesystem::path& path) {
        if (!path.empty() && std::find(order.begin(), order.end(), path) == order.end())
            order.push_back(path);
    };
    if (userChoice)
        add(*userChoice);
    add(fluidSynthDefaultSoundFont());
    add("/usr/share/sounds/sf2/default-GM.sf2");
    add("/usr/share/sounds/sf3/default-GM.sf3");
    // The usual install places come last, after the user's choice, FluidSynth's default and the
    // default links.
    for (const auto& path : standardSoundFontPaths())
        add(path);
    return order;
}

std::vector<std::filesystem::path> standardSoundFontPaths()
{
    return {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", // Debian, Ubuntu: fluid-soundfont-gm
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
        // The error_code overload keeps a missing or unreadable path from throwing. Such a
        // candidate counts as absent, and the loop moves on; an empty list gives nullopt.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace fretlark
