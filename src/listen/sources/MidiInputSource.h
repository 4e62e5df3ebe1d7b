// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/sources/NoteSource.h"

#include <memory>
#include <string>
#include <vector>

namespace fretlark {

// The system's MIDI input ports (ALSA sequencer, then JACK), read afresh on
// each call; the program's own ports are left out, so that its own notes never
// come back as the player's.
std::vector<std::string> midiInputPorts();

// Listens to one MIDI input port: a note-on with a velocity above 0, on any
// channel, is a played note. Nothing else is read.
class MidiInputSource : public NoteSource {
public:
    // Null, with whyNot, when the port is not there or cannot be opened.
    static std::unique_ptr<MidiInputSource> open(
        const std::string& portName, NoteSourceEvents events, std::string& whyNot);
    ~MidiInputSource() override;

    bool hearsTheRoom() const override { return false; }
    void ignoreFor(int) override { } // the program's sound never reaches a MIDI input
    bool stillThere() override;

private:
    struct Port;
    explicit MidiInputSource(std::unique_ptr<Port> port);
    std::unique_ptr<Port> port_;
};

} // namespace fretlark
