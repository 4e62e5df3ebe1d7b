// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/FretboardView.h"
#include "fretboard/Tuning.h"

namespace fretlark {

class MainWindow;
struct StaveRow;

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

    // While held, the note letter, stave, tab and tab highlighting keep what
    // they show: showNote, showTab and the highlighting do nothing, so that a
    // question on the displays outlives the hovers. The keys still move.
    void setDisplaysHeld(bool held) { held_ = held; }
    bool displaysHeld() const { return held_; }
    // The stave alone, with the note letter blank: a note to be read, spelt
    // with sharps or flats as asked. Written whether or not the displays are held.
    void showStave(int index, bool sharps);
    // Nothing on the letter, the stave or the tab, as before the first hover.
    void clearDisplays();
    // The tuning the letter, the stave and the lessons follow.
    void setTuning(const Tuning& tuning) { tuning_ = tuning; }

private:
    // The crotchet, its accidental and the ledger masks for a note table row.
    void writeStave(const StaveRow& row);
    // What a key sounds under the tuning; 0, which has no row, for the hidden keys.
    int keyNote(int index) const;

    MainWindow& window_;
    bool held_ = false;
    Tuning tuning_;
};

} // namespace fretlark
