// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/StaveTable.h"

namespace fretlark {

class MainWindow;
class Tuning;

// Names the main window's controls for screen readers: each fret key by its
// string, fret and note, the instrument list, the note letter, the tab and
// the stave. The two hidden keys are left out.
void nameForScreenReaders(MainWindow& window);
// The keys named again for a tuning: the same string and fret, another note.
void nameForScreenReaders(MainWindow& window, const Tuning& tuning);

// What a hover shows, told to screen readers as the description of the note
// letter and the stave (note table row) and of the tab (key index).
void describeNoteForScreenReaders(MainWindow& window, const StaveRow& row);
void describeTabForScreenReaders(MainWindow& window, int index);

} // namespace fretlark
