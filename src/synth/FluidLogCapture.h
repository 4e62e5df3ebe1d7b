// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace fretlark {

// While one of these lives, the errors FluidSynth reports on this thread are
// kept here instead of going to stderr, so that a failed SoundFont load or
// audio start can tell the user why. FluidSynth's chatter (info, debug) is
// dropped everywhere; its warnings, and its errors on other threads, still
// reach stderr.
class FluidLogCapture {
public:
    FluidLogCapture();
    ~FluidLogCapture();
    FluidLogCapture(const FluidLogCapture&) = delete;
    FluidLogCapture& operator=(const FluidLogCapture&) = delete;

    // The first error reported since construction (the later ones are mostly
    // consequences of it), or empty.
    const std::string& firstError() const { return firstError_; }

private:
    static void route(int level, const char* message, void* data);

    std::string firstError_;
    FluidLogCapture* outer_;
};

} // namespace fretlark
