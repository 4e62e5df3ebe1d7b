// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/service/MidiPortList.h"

namespace fretlark {

// A system without MIDI ports: only the built-in synthesizer is there.
class NoPorts : public MidiPortList {
public:
    unsigned count() override { return 0; }
    std::string name(unsigned) override { return {}; }
    std::unique_ptr<OutputDevice> open(unsigned, MidiStatus& status) override
    {
        status = MidiStatus::failure(MidiResult::BadDeviceId);
        return nullptr;
    }
};

} // namespace fretlark
