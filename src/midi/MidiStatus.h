// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiService.h"

#include <string>

namespace fretlark {

// The outcome of one device operation: a result code and, for a failure, the
// detail that completes its text (which file, which audio system, which port).
struct MidiStatus {
    MidiResult result = MidiResult::Ok;
    std::string detail;

    bool ok() const { return result == MidiResult::Ok; }
    static MidiStatus failure(MidiResult result, std::string detail = {})
    {
        return { result, std::move(detail) };
    }
};

} // namespace fretlark
