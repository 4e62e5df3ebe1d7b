// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/OutputDevice.h"

#include <memory>
#include <string>

namespace fretlark {

// The system's MIDI output ports, counted afresh on each count(), since ports
// come and go while the program runs.
class MidiPortList {
public:
    virtual ~MidiPortList() = default;
    virtual unsigned count() = 0;
    // The name of a port of the latest count, as the user reads it in the
    // Output menu and names it on the command line.
    virtual std::string name(unsigned index) = 0;
    // Opens a port of the latest count; null with a failure in status when the
    // system refuses it.
    virtual std::unique_ptr<OutputDevice> open(unsigned index, MidiStatus& status) = 0;
};

} // namespace fretlark
