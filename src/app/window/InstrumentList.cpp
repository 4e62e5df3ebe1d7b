// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/InstrumentList.h"

#include "app/window/MainWindow.h"
#include "fretboard/FretboardMidi.h"
#include "midi/InstrumentNames.h"
#include "midi/MIDI_CMD.h"

#include <QEvent>
#include <QListWidget>

namespace fretlark {

InstrumentList::InstrumentList(MainWindow& window, MIDI_CMD& midi)
    : window_(window)
    , list_(*window.soundList())
    , midi_(midi)
{
    connect(&list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            midi_.ProgramChange(kFretboardChannel, kInstrumentBank, row);
    });
    list_.installEventFilter(this);
    list_.viewport()->installEventFilter(this);
}

void InstrumentList::FillSoundList()
{
    for (std::string_view name : kInstrumentNames)
        list_.addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

void InstrumentList::select(int index) { list_.setCurrentRow(index); }

bool InstrumentList::eventFilter(QObject* watched, QEvent* event)
{
    // The list still handles the press itself (an arrow key moves the
    // selection); the keyboard then goes back to the fret keys, so the letters
    // keep playing.
    if ((watched == &list_ && event->type() == QEvent::KeyPress)
        || (watched == list_.viewport() && event->type() == QEvent::MouseButtonPress))
        window_.focusFretboard();
    return QObject::eventFilter(watched, event);
}

} // namespace fretlark
