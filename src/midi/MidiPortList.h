#pragma once

#include "midi/OutputDevice.h"

#include <memory>

namespace fretlark {

// The system's MIDI output ports, counted afresh on each count(), since ports
// come and go while the program runs.
class MidiPortList {
public:
    virtual ~MidiPortList() = default;
    virtual unsigned count() = 0;
    // Opens a port of the latest count; null with a failure in status when the
    // system refuses it.
    virtual std::unique_ptr<OutputDevice> open(unsigned index, MidiStatus& status) = 0;
};

} // namespace fretlark
