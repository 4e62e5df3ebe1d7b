#pragma once

namespace fretlark {

// Colours named by the window system rather than by value.
enum class SystemColour { None, WindowBackground, WindowText, ActiveTitleBar };

// An RGB colour, or one of the window system's colours by name.
struct Colour {
    int r = 0, g = 0, b = 0;
    SystemColour system = SystemColour::None;

    static constexpr Colour rgb(int r, int g, int b) { return { r, g, b, SystemColour::None }; }
    static constexpr Colour named(SystemColour c) { return { 0, 0, 0, c }; }
    constexpr bool operator==(const Colour&) const = default;
};

// Positions and sizes of the window design, in twips (15 to a pixel at 96 dpi).
struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    constexpr bool operator==(const TwipRect&) const = default;
};

struct TwipLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// 1440 twips to the inch: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// Twips to device-independent pixels, to the nearest pixel.
constexpr int twipsToPixels(int twips)
{
    constexpr int half = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

} // namespace fretlark
