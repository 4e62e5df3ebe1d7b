// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiService.h"

#include <string>
#include <string_view>

namespace fretlark {

// The text the user reads for a result code: one sentence for the kind of
// failure, followed by the detail of the failure when there is one.
std::string midiErrorText(MidiResult result, std::string_view detail = {});

} // namespace fretlark
