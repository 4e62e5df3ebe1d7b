// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/sources/NoteSource.h"

#include <memory>
#include <string>

namespace fretlark {

// Listens to one source of the sound server (PulseAudio, or PipeWire's
// PulseAudio server): a mono float record stream in small fragments, fed to a
// NoteDetector on the server connection's own thread. When the server goes
// away the source says so once and listens again, unasked, as soon as the
// server is back; when the source itself is gone (unplugged, or not there
// after the server returned) it says so through `gone`.
class PulseNoteSource : public NoteSource {
public:
    // How much sound each delivery carries; the detector's work and the
    // thread's wake-ups follow from it.
    static constexpr int kFragmentMs = 20;

    // Null, with whyNot, only when libpulse itself cannot start; an absent
    // server is waited for.
    static std::unique_ptr<PulseNoteSource> open(
        const std::string& sourceName, NoteSourceEvents events, std::string& whyNot);
    ~PulseNoteSource() override;

    bool hearsTheRoom() const override { return true; }
    void ignoreFor(int milliseconds) override;

private:
    struct Loop;
    explicit PulseNoteSource(std::unique_ptr<Loop> loop);
    std::unique_ptr<Loop> loop_;
};

} // namespace fretlark
