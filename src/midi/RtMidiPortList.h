#pragma once

#include "midi/MidiPortList.h"

#include <memory>

namespace fretlark {

// The system's ports through RtMidi, in RtMidi's order: those of the first of
// its MIDI systems (ALSA sequencer, then JACK on Linux) that has any. A system
// that is missing (no /dev/snd/seq in a container, no JACK server) simply
// contributes no ports.
class RtMidiPortList : public MidiPortList {
public:
    RtMidiPortList();
    ~RtMidiPortList() override;

    unsigned count() override;
    std::unique_ptr<OutputDevice> open(unsigned index, MidiStatus& status) override;

    struct Client; // one RtMidi output client with the errors it reported

private:
    // The client that counted the ports opens one of them: port numbers mean
    // something only to the client that counted them.
    std::unique_ptr<Client> counted_;
};

} // namespace fretlark
