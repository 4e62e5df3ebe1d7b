// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace fretlark {

struct PulseAudioOptions {
    // After this long with no voice sounding the stream is paused (corked), so
    // that neither this program nor the sound server wakes up for silence.
    std::chrono::milliseconds idlePause { 3000 };
    // The buffer to start from; it grows when the server runs dry or nearly
    // so. A note after silence skips the queue, so the buffer's size is heard
    // only while notes overlap; the smallest steps, which a quiet desktop
    // holds for a few seconds, met the first stall of a session unprepared.
    std::chrono::milliseconds startLatency { 30 };
    // How long opening waits for the sound server's first answer.
    std::chrono::milliseconds connectTimeout { 1500 };
};

} // namespace fretlark
