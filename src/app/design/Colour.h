// SPDX-License-Identifier: GPL-3.0-or-later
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

} // namespace fretlark
