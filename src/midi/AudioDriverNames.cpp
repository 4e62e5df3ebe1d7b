// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/AudioDriverNames.h"

#include "midi/FluidSynthLibrary.h"

#include <algorithm>
#include <memory>

namespace fretlark {

std::vector<std::string> audioDriverNames()
{
    // "pulseaudio" is offered even when FluidSynth cannot be loaded.
    std::vector<std::string> names { "pulseaudio" };
    std::string whyNot;
    const FluidSynthLibrary* fluid = FluidSynthLibrary::load(whyNot);
    if (!fluid)
        return names; // the synthesizer's open says why
    // The deleter is the library's own delete function, so the settings are freed with
    // FluidSynth's call.
    std::unique_ptr<fluid_settings_t, decltype(fluid->delete_fluid_settings)> settings(
        fluid->new_fluid_settings(), fluid->delete_fluid_settings);
    if (settings)
        fluid->fluid_settings_foreach_option(settings.get(), "audio.driver", &names,
            [](void* data, const char*, const char* option) {
                // Called once for each audio driver that FluidSynth offers.
                static_cast<std::vector<std::string>*>(data)->push_back(option);
            });
    // Sorting and then unique leave an alphabetical list. If FluidSynth also offers "pulseaudio",
    // the duplicate entry is dropped.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace fretlark
