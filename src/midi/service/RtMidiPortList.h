// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/service/MidiPortList.h"
#include "platform/ProgramIdentity.h"

#include <string>
#include <vector>

namespace fretlark {

// The system's ports through RtMidi: those of the ALSA sequencer, then those
// of JACK, and last the program's own virtual port that other programs (a
// DAW, a synthesizer) connect to. A MIDI system that is missing (no
// /dev/snd/seq in a container, no JACK server) simply contributes no ports.
class RtMidiPortList : public MidiPortList {
public:
    // The name under which the virtual port is listed.
    static inline const std::string kVirtualPortListName
        = std::string(identity::kProgramName) + " (virtual port)";
    // The name other programs see for the virtual port.
    static constexpr const char* kVirtualPortName = identity::kProgramName;

    RtMidiPortList();
    ~RtMidiPortList() override;

    unsigned count() override;
    std::string name(unsigned index) override;
    std::unique_ptr<OutputDevice> open(unsigned index, MidiStatus& status) override;

    struct Client; // one RtMidi output client with the errors it reported

private:
    struct Entry {
        int api; // RtMidi::Api
        std::string name;
        bool isVirtual = false;
    };
    std::vector<Entry> entries_;
};

} // namespace fretlark
