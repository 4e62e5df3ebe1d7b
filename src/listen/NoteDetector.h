// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/DetectorSettings.h"
#include "listen/HeardNote.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace fretlark {

// Hears single notes played on a guitar: aubio finds the onsets and the pitch,
// and a note is accepted once its pitch has held, within a tolerance, for a few
// hops after an onset. A plain function of samples in and verdicts out, so it
// runs the same on a capture thread, in a test or in the benchmark; it is not
// shared between threads.
class NoteDetector {
public:
    explicit NoteDetector(int sampleRate); // mono
    NoteDetector(int sampleRate, const DetectorSettings& settings);
    ~NoteDetector();
    NoteDetector(const NoteDetector&) = delete;
    NoteDetector& operator=(const NoteDetector&) = delete;

    struct Events {
        std::vector<HeardNote> notes;
        std::optional<PitchReading> reading; // the latest hop's, if a hop ended
    };
    Events feed(std::span<const float> samples); // any block size

    // The program's own note: nothing whose onset lies before this frame is
    // accepted, so the sound it plays is not taken for the player's.
    void ignoreUntil(std::int64_t frame);
    std::int64_t frames() const; // fed so far

    int sampleRate() const;
    const DetectorSettings& settings() const;
    int frameSize() const; // samples in the pitch frame
    int hopSize() const; // samples between readings

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace fretlark
