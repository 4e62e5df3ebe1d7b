// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace fretlark {

// A packed short message taken apart: status in bits 0-7, data1 in 8-15, data2
// in 16-23. Data bytes keep their low seven bits, as a MIDI line carries them.
struct ShortMessage {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    static constexpr ShortMessage unpack(std::uint32_t packed)
    {
        return { static_cast<std::uint8_t>(packed & 0xFF),
            static_cast<std::uint8_t>((packed >> 8) & 0x7F),
            static_cast<std::uint8_t>((packed >> 16) & 0x7F) };
    }

    constexpr int channel() const { return status & 0x0F; }
    constexpr int kind() const { return status & 0xF0; }

    // How many of the three bytes a MIDI line carries for this status.
    constexpr std::size_t length() const
    {
        switch (kind()) {
        case 0xC0: // program change
        case 0xD0: // channel pressure
            return 2;
        case 0xF0:
            if (status == 0xF2) // song position
                return 3;
            if (status == 0xF1 || status == 0xF3) // time code, song select
                return 2;
            return 1;
        default:
            return 3;
        }
    }
};

} // namespace fretlark
