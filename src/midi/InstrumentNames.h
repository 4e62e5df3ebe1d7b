// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace fretlark {

// The 128 General MIDI instruments as the instrument list shows them; an
// item's index is the program number it selects.
extern const std::array<std::string_view, 128> kInstrumentNames;

// "Overdrive Guitar", chosen at start-up.
inline constexpr int kStartUpInstrument = 29;

} // namespace fretlark
