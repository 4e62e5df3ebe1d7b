// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/HeardNote.h"

#include <functional>
#include <string>

namespace fretlark {

// What a source reports. Each is called on the source's own thread (the
// sound server's loop, the MIDI system's reader), never after the source is
// destroyed; the application carries them over to its own thread.
struct NoteSourceEvents {
    std::function<void(const HeardNote&)> heard;
    std::function<void(const PitchReading&)> reading; // microphone only
    // Something the user should hear of once: the sound server went away.
    std::function<void(const std::string&)> notice;
    // The source or port is gone for good; the caller drops the source.
    std::function<void(const std::string&)> gone;
};

// A place played notes come from: a microphone through the sound server, or a
// MIDI input port. Listening lasts from construction to destruction.
class NoteSource {
public:
    virtual ~NoteSource() = default;
    // A microphone also hears the program's own sound; a MIDI port does not.
    virtual bool hearsTheRoom() const = 0;
    // Nothing heard before `milliseconds` from now is taken as played.
    virtual void ignoreFor(int milliseconds) = 0;
    // Whether the source is still there; asked now and then on the caller's
    // thread, for sources that cannot say so themselves.
    virtual bool stillThere() { return true; }
};

} // namespace fretlark
