// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/FluidLogCapture.h"

#include <fluidsynth.h>

#include <mutex>

namespace fretlark {

namespace {
// The innermost live capture on this thread. Each capture keeps the one it replaced in outer_ and
// restores it when it ends, so nested captures must end in reverse order.
thread_local FluidLogCapture* currentCapture = nullptr;
std::once_flag routerInstalled;
} // namespace

FluidLogCapture::FluidLogCapture()
    : outer_(currentCapture)
{
    // FluidSynth's log functions are process-wide; one router serves every
    // thread and every capture.
    std::call_once(routerInstalled, [] {
        // Every level is routed here, so that info and debug messages can be dropped in route()
        // rather than printed.
        for (int level : { FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG })
            fluid_set_log_function(level, &FluidLogCapture::route, nullptr);
    });
    currentCapture = this;
}

FluidLogCapture::~FluidLogCapture() { currentCapture = outer_; }

void FluidLogCapture::route(int level, const char* message, void*)
{
    if (level == FLUID_INFO || level == FLUID_DBG)
        return;
    FluidLogCapture* capture = currentCapture;
    // Errors on a thread with no live capture, and all warnings, fall through to FluidSynth's
    // default logger.
    if (capture && (level == FLUID_PANIC || level == FLUID_ERR)) {
        // Only the first error is kept; later ones are neither kept nor printed.
        if (capture->firstError_.empty() && message)
            capture->firstError_ = message;
        return;
    }
    fluid_default_log_function(level, message, nullptr);
}

} // namespace fretlark
