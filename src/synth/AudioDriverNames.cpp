// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/AudioDriverNames.h"

#include "synth/FluidHandles.h"

#include <algorithm>

namespace fretlark {

std::vector<std::string> audioDriverNames()
{
    // Added before FluidSynth is asked, so "pulseaudio" is listed even when no settings can be
    // made.
    std::vector<std::string> names { "pulseaudio" };
    const FluidSettings settings(new_fluid_settings());
    // Without settings, FluidSynth's drivers are not listed and the result holds "pulseaudio"
    // alone.
    if (settings)
        fluid_settings_foreach_option(settings.get(), "audio.driver", &names,
            [](void* data, const char*, const char* option) {
                static_cast<std::vector<std::string>*>(data)->push_back(option);
            });
    std::sort(names.begin(), names.end());
    // Sorting first lets unique drop a duplicate, such as FluidSynth also reporting "pulseaudio",
    // and the list comes back in alphabetical order.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace fretlark
