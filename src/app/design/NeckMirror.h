// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// The left-handed guitar is the right-handed one mirrored about the middle of
// the client area: the picture, the neck's keys, strings, frets and markers,
// and the player's arms. The note, tab and stave displays stay where they are.
// Everything is in the client area's pixels, so that a mirrored key covers
// exactly the pixels its right-handed twin would after the flip.
class NeckMirror {
public:
    explicit constexpr NeckMirror(int surfaceWidthPx, bool leftHanded)
        : width_(surfaceWidthPx)
        , left_(leftHanded)
    {
    }

    constexpr bool leftHanded() const { return left_; }
    // The left edge of a box [left, left + width).
    constexpr int boxLeft(int left, int width) const
    {
        return left_ ? width_ - left - width : left;
    }
    // A pixel column (a line's end point).
    constexpr int column(int x) const { return left_ ? width_ - 1 - x : x; }

private:
    int width_;
    bool left_;
};

} // namespace fretlark
