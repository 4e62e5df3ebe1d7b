// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// The window design places and sizes everything in twips: 1440 to the inch,
// 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    constexpr bool operator==(const TwipRect&) const = default;
};

struct TwipLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Twips to device-independent pixels, to the nearest pixel.
constexpr int twipsToPixels(int twips)
{
    constexpr int half = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

} // namespace fretlark
