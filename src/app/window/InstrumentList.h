// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QListWidget;

namespace fretlark {

class MIDI_CMD;
class MainWindow;

// The instrument list: its 128 names, the program change sent on every change
// of its selection, and the hand-back of the keyboard to the fret keys.
class InstrumentList : public QObject {
    Q_OBJECT
public:
    InstrumentList(MainWindow& window, MIDI_CMD& midi);

    // Appends the names, in program order, to whatever the list holds.
    void FillSoundList();
    // Selects an item as a user would; the change sends its program.
    void select(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& window_;
    QListWidget& list_;
    MIDI_CMD& midi_;
};

} // namespace fretlark
