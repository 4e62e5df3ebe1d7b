// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace fretlark {

// The names of the MIDI service's output devices, as the user reads them in
// the Output menu and names them on the command line.
class OutputCatalogue {
public:
    // Device 0, always there, so that a computer without MIDI hardware sounds.
    static constexpr int kBuiltinSynthDevice = 0;
    static constexpr const char* kBuiltinSynthName = "Built-in synthesizer";

    virtual ~OutputCatalogue() = default;
    // Index = device number; device 0 is always the built-in synthesizer. The
    // system's ports are counted afresh on each call.
    virtual std::vector<std::string> outputNames() = 0;
};

} // namespace fretlark
