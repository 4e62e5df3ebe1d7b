// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// What the fretboard logic writes to the screen. The main window implements it
// with real widgets; tests implement it with plain variables.
class FretboardView {
public:
    virtual ~FretboardView() = default;

    // A key's Value: 1 shows it down, 0 up. Only existing indices are passed.
    virtual int keyValue(int index) const = 0;
    virtual void setKeyValue(int index, int value) = 0;

    // The note letter, stave and help label for a key (by its index).
    virtual void showNote(int index) = 0;
    // The six tab captions for a key.
    virtual void showTab(int index) = 0;
    // Every tab label transparent.
    virtual void clearTabHighlighting() = 0;
    // Labels with a caption opaque, the others transparent.
    virtual void setTabHighlighting() = 0;
    // Paints what has changed now, so that it is on screen before a blocking wait.
    virtual void repaintNow() = 0;
};

} // namespace fretlark
