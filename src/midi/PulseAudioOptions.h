// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace fretlark {

struct PulseAudioOptions {
    // After this long with no voice sounding the stream is paused (corked), so
    // that neither this program nor the sound server wakes up for silence.
    std::chrono::milliseconds idlePause { 3000 };
    // The buffer to start from; it grows on every underflow. Zero starts from
    // the smallest step, which a quiet desktop holds.
    std::chrono::milliseconds startLatency { 0 };
    // How long opening waits for the sound server's first answer.
    std::chrono::milliseconds connectTimeout { 1500 };
};

} // namespace fretlark
