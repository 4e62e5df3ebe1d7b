// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/RuntimeLibrary.h"

#include <fluidsynth.h>

#include <string>

namespace fretlark {

// Every FluidSynth function the program calls.
#define FRETLARK_FLUID_FUNCTIONS(X)                                                              \
    X(new_fluid_settings)                                                                        \
    X(delete_fluid_settings)                                                                     \
    X(fluid_settings_setint)                                                                     \
    X(fluid_settings_setnum)                                                                     \
    X(fluid_settings_getnum)                                                                     \
    X(fluid_settings_setstr)                                                                     \
    X(fluid_settings_dupstr)                                                                     \
    X(fluid_settings_foreach_option)                                                             \
    X(fluid_free)                                                                                \
    X(new_fluid_synth)                                                                           \
    X(delete_fluid_synth)                                                                        \
    X(fluid_synth_add_sfloader)                                                                  \
    X(fluid_synth_sfload)                                                                        \
    X(fluid_synth_program_change)                                                                \
    X(fluid_synth_pin_preset)                                                                    \
    X(fluid_synth_unpin_preset)                                                                  \
    X(fluid_synth_get_channel_preset)                                                            \
    X(fluid_synth_get_program)                                                                   \
    X(fluid_synth_noteon)                                                                        \
    X(fluid_synth_noteoff)                                                                       \
    X(fluid_synth_key_pressure)                                                                  \
    X(fluid_synth_cc)                                                                            \
    X(fluid_synth_channel_pressure)                                                              \
    X(fluid_synth_pitch_bend)                                                                    \
    X(fluid_synth_write_float)                                                                   \
    X(fluid_synth_get_active_voice_count)                                                        \
    X(new_fluid_defsfloader)                                                                     \
    X(fluid_sfloader_set_callbacks)                                                              \
    X(delete_fluid_sfloader)                                                                     \
    X(new_fluid_audio_driver)                                                                    \
    X(delete_fluid_audio_driver)                                                                 \
    X(fluid_set_log_function)                                                                    \
    X(fluid_default_log_function)

// FluidSynth, loaded the first time it is asked for (see RuntimeLibrary): its
// library and the forty it brings in take several milliseconds to map and bind.
struct FluidSynthLibrary {
    // Expands the list once per function name, giving one member for each function listed above.
    // Its call form and type come from the listed function, as AudioDriverNames uses it.
    FRETLARK_FLUID_FUNCTIONS(FRETLARK_FUNCTION_POINTER)

    // See loadOnce.
    static const FluidSynthLibrary* load(std::string& whyNot)
    {
        // Passes this type and FRETLARK_FLUIDSYNTH_LIBRARY to loadOnce. A null result comes with
        // whyNot filled, and callers then go on without FluidSynth.
        return loadOnce<FluidSynthLibrary>(FRETLARK_FLUIDSYNTH_LIBRARY, whyNot);
    }
    // Expands the same list as the members, so every listed function gets both a member and a
    // lookup in `library`. Adding a function to FRETLARK_FLUID_FUNCTIONS is enough to add both.
    void findIn(RuntimeLibrary& library) { FRETLARK_FLUID_FUNCTIONS(FRETLARK_FIND_FUNCTION) }
};

} // namespace fretlark
