// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace fretlark {

// The about window "frmAbout": the guitar picture with the maker's credit. It
// has no owner and no modality; the user closes it with its close button.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow();

    // The design places the client area's top-left corner at a fixed point of
    // the screen.
    static QPoint designPosition();
    // At the design's point, moved as little as it takes to keep the window on
    // the screen's available area.
    void placeOnScreen();
};

} // namespace fretlark
