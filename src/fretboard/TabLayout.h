// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/KeyLayout.h"

#include <array>
#include <optional>
#include <string>

namespace fretlark {

// The string and fret a key is played at, as the tab shows it.
struct TabPosition {
    int string; // 1 (top line of the tab, thinnest) to kStringCount
    int fret; // 0 (open) to 12
    bool operator==(const TabPosition&) const = default;
};

// The fret keys' places on the tab; empty for the two hidden keys 0 and 1.
std::optional<TabPosition> tabPosition(int index);

// The six tab captions for a key, 1st string first: the fret number on the
// key's own string and "" on the other five. Empty for a key without a place,
// whose hover leaves the tab as it was.
std::optional<std::array<std::string, kStringCount>> tabCaptions(int index);

} // namespace fretlark
