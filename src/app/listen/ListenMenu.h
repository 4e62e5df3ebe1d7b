// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/listen/ListenSystem.h"

#include <QObject>

class QMenu;

namespace fretlark {

// The Listen submenu of the Practice menu: Off, the sound server's sources
// (microphones, then the monitors of its outputs) and the MIDI input ports,
// read again each time the menu opens, with the choice checked. It opens
// nothing itself; it says what was chosen.
class ListenMenu : public QObject {
    Q_OBJECT
public:
    ListenMenu(QMenu& parent, ListenSystem& system);

    QMenu* menu() const { return menu_; }
    // The choice to show checked.
    void setChoice(const ListenChoice& choice) { choice_ = choice; }
    // Reads the sources and ports and fills the menu; done as it opens.
    void refill();

signals:
    void chosen(fretlark::ListenChoice choice);

private:
    void add(const QString& caption, const ListenChoice& choice);

    ListenSystem& system_;
    QMenu* menu_ = nullptr;
    ListenChoice choice_;
};

} // namespace fretlark
