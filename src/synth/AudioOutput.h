// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace fretlark {

// What an audio output plays: the synthesizer, rendered on demand on the
// output's own thread.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills frames stereo frames, left and right interleaved.
    virtual void renderInterleaved(float* samples, int frames) = 0;
    // Whether any voice still sounds; while none does the output may pause.
    virtual bool sounding() = 0;
};

// Tells the user about the sound server coming and going, and about an
// instrument the SoundFont lacks. Called on any thread, once per change; the
// receiver hands the text on to its own thread.
using AudioNoticeHandler = std::function<void(const std::string& text)>;

// Where the built-in synthesizer's sound goes. Destroying it stops the sound at
// once: it never waits for an audio thread that is blocked in the audio system.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A message reached the synthesizer: a paused output resumes for it.
    virtual void wake() = 0;
};

} // namespace fretlark
