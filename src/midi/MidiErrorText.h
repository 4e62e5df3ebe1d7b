// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiService.h"

#include <string>
#include <string_view>

namespace fretlark {

// The text the user reads for a result code: one sentence for the kind of
// failure, followed by the detail of the failure when there is one.
std::string midiErrorText(MidiResult result, std::string_view detail = {});

// Pieces of a failure's detail. `subject` with the reason it failed in
// brackets after it, when there is one: "Port: Synth (it is no longer there)".
std::string withReason(std::string subject, std::string_view reason);

// The parts (strings, or paths, which read as their strings) in order with
// `separator` between them: every file looked for, every audio system tried.
template <typename Parts> std::string joined(const Parts& parts, std::string_view separator)
{
    std::string text;
    bool first = true;
    for (const auto& part : parts) {
        if (!first)
            text += separator;
        text += std::string(part);
        first = false;
    }
    return text;
}

} // namespace fretlark
