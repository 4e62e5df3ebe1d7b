// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/FretboardView.h"

namespace fretlark {

class MainWindow;

// The fretboard's display written into the main window's controls: the keys,
// the note letter and stave, the tab, and the help label.
class FretboardScreen : public FretboardView {
public:
    explicit FretboardScreen(MainWindow& window);

    int keyValue(int index) const override;
    void setKeyValue(int index, int value) override;
    void showNote(int index) override;
    void showTab(int index) override;
    void clearTabHighlighting() override;
    void setTabHighlighting() override;
    void repaintNow() override;

private:
    MainWindow& window_;
};

} // namespace fretlark
