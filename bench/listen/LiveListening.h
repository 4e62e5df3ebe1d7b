// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/HeardNote.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fretlark::bench {

// Sound played in real time into the sound server's null sink while the
// program's own PulseNoteSource listens to its monitor, as it listens to a
// microphone: the whole detection path, record stream and thread included.
// Times are seconds on the steady clock.
class LiveListening {
public:
    // Null, with whyNot, when the server or the sink is not there.
    static std::unique_ptr<LiveListening> open(std::string& whyNot);
    ~LiveListening();
    LiveListening(const LiveListening&) = delete;
    LiveListening& operator=(const LiveListening&) = delete;

    struct Verdict {
        HeardNote note;
        double seconds = 0; // when the source reported it
    };
    struct Played {
        // When each marked sample sounded: handed to the server at `handed`,
        // it plays the stream's reported latency later.
        std::vector<double> markSeconds;
        std::vector<Verdict> verdicts; // from the first sample to tailSeconds after the last
        double listenCpuSeconds = 0; // of the source's thread
        double seconds = 0; // wall clock, tail included
    };
    // Plays the mono samples (at sampleRate) from start to end; blocks.
    Played play(const std::vector<float>& samples, const std::vector<std::size_t>& marks,
        double tailSeconds, std::string& whyNot);

    int sampleRate() const;

private:
    struct Parts;
    explicit LiveListening(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

} // namespace fretlark::bench
