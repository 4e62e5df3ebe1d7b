// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "synth/AudioOutput.h"

#include <memory>
#include <string>

typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace fretlark {

// One of FluidSynth's own audio drivers (JACK, ALSA...), which render on their
// own thread. For the systems the native sound server output does not reach.
class FluidDriverOutput : public AudioOutput {
public:
    // Starts the driver named in settings' "audio.driver". keepAlive owns the
    // settings and the synthesizer; the driver holds it until it has stopped.
    // Null with the driver's own complaint in whyNot when it does not start.
    static std::unique_ptr<FluidDriverOutput> start(std::shared_ptr<void> keepAlive,
        fluid_settings_t* settings, fluid_synth_t* synth, std::string& whyNot);
    // Returns at once: a driver's thread can sit in the audio system for
    // seconds (ALSA's PulseAudio plugin polls for up to two), so it is stopped
    // on a thread of its own.
    ~FluidDriverOutput() override;
    FluidDriverOutput(const FluidDriverOutput&) = delete;
    FluidDriverOutput& operator=(const FluidDriverOutput&) = delete;

    // FluidSynth's drivers play all the time; there is nothing to resume.
    void wake() override { }

private:
    FluidDriverOutput(std::shared_ptr<void> keepAlive, fluid_audio_driver_t* driver);

    std::shared_ptr<void> keepAlive_;
    fluid_audio_driver_t* driver_;
};

} // namespace fretlark
