// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/FluidDriverOutput.h"

#include "synth/FluidLogCapture.h"

#include <fluidsynth.h>

#include <thread>

namespace fretlark {

// Any error FluidSynth logs on this thread while the driver starts is caught by the capture and
// becomes whyNot, instead of reaching stderr.
std::unique_ptr<FluidDriverOutput> FluidDriverOutput::start(std::shared_ptr<void> keepAlive,
    fluid_settings_t* settings, fluid_synth_t* synth, std::string& whyNot)
{
    FluidLogCapture log;
    fluid_audio_driver_t* driver = new_fluid_audio_driver(settings, synth);
    if (!driver) {
        // A driver that fails without logging an error still gets a reason.
        whyNot = log.firstError().empty() ? "it did not start" : log.firstError();
        return nullptr;
    }
    return std::unique_ptr<FluidDriverOutput>(new FluidDriverOutput(std::move(keepAlive), driver));
}

FluidDriverOutput::FluidDriverOutput(std::shared_ptr<void> keepAlive, fluid_audio_driver_t* driver)
    : keepAlive_(std::move(keepAlive))
    , driver_(driver)
{
}

FluidDriverOutput::~FluidDriverOutput()
{
    // The lambda takes over keepAlive_, so the settings and synthesizer stay alive until
    // delete_fluid_audio_driver has returned on the detached thread.
    std::thread([driver = driver_, keepAlive = std::move(keepAlive_)] {
        delete_fluid_audio_driver(driver);
    }).detach();
}

} // namespace fretlark
