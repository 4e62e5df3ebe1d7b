// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiStatus.h"

#include <cstdint>

namespace fretlark {

// One open output device of the MIDI service: the built-in synthesizer or a
// system port. Destroying it closes the device.
class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    // Plays or forwards one packed short message at once.
    virtual MidiStatus send(std::uint32_t message) = 0;
};

} // namespace fretlark
