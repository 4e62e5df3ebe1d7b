// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/window/FretboardScreen.h"
#include "fretboard/HoverHandler.h"
#include "fretboard/KeyPlayer.h"
#include "fretboard/KeyboardPlay.h"
#include "fretboard/PlayerState.h"

#include <QObject>

#include <functional>
#include <set>

class QKeyEvent;

namespace fretlark {

class EventPump;
class MainWindow;
class MIDI_CMD;

// Connects the main window's fret keys, help label and note letter to the
// player: pointer moves run the hover, letters A to G play while held.
class FretboardController : public QObject {
    Q_OBJECT
public:
    FretboardController(MainWindow& window, MIDI_CMD& midi, EventPump& pump);

    // Sees each key press on the fret keys before keyboard play does; a press
    // it takes (returns true for) is not played, and neither is its release.
    using KeyFilter = std::function<bool(QKeyEvent*)>;
    void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

    PlayerState& state() { return state_; }
    // Every key, letter, display and name follows the tuning from now on.
    void setTuning(const Tuning& tuning);
    const Tuning& tuning() const { return state_.tuning; }
    HoverHandler& hover() { return hover_; }
    FretboardScreen& screen() { return screen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onKeyPressed(QKeyEvent* event);
    void onKeyReleased(QKeyEvent* event);
    void releaseHeldLetters();

    MainWindow& window_;
    FretboardScreen screen_;
    PlayerState state_;
    KeyPlayer player_;
    HoverHandler hover_;
    KeyboardPlay keyboard_;
    std::set<int> held_;
    KeyFilter keyFilter_;
    std::set<int> taken_; // codes of presses the filter took, until their release
};

} // namespace fretlark
