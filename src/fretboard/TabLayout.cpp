// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/TabLayout.h"

#include "fretboard/KeyLayout.h"

namespace fretlark {

std::optional<TabPosition> tabPosition(int index)
{
    // The tab shows the key's own place on the neck, as the key layout gives it.
    const FretKey* key = findFretKey(index);
    if (!key || key->string == 0)
        return std::nullopt;
    return TabPosition { key->string, key->fret };
}

std::optional<std::array<std::string, kStringCount>> tabCaptions(int index)
{
    const auto position = tabPosition(index);
    if (!position)
        return std::nullopt;
    std::array<std::string, kStringCount> captions;
    captions[position->string - 1] = std::to_string(position->fret);
    return captions;
}

} // namespace fretlark
