// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/Tuning.h"
#include "listen/Tuner.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QAction;
class QMenu;

namespace fretlark {

class ListenController;
class TunerWindow;

// Practice > Tuner…: one window, brought forward when asked for again, that
// listens through the Listen choice while it is open and shows the open
// strings of the neck's tuning. It needs a microphone: a note from a MIDI
// port says nothing of how a string is tuned, so with a port chosen (or
// nothing) the window says what to choose and nothing is opened for it.
class TunerController : public QObject {
    Q_OBJECT
public:
    TunerController(QMenu& practiceMenu, ListenController& listen);
    ~TunerController() override;

    // Readings come all the while a microphone is open, sound or none; when
    // they stop this long (the sound server went away) the needle goes.
    static constexpr int kStaleMs = 1000;

    QAction* action() const { return action_; }
    // Null until the tuner is first opened.
    TunerWindow* window() const { return window_.get(); }

    void open();
    void setTuning(const Tuning& tuning);
    // Quit: the window closes, and nothing of it asks to listen again.
    void shutDown();

    // The tuner's string order, 6th string first, of a tuning's open notes.
    static OpenStrings openStrings(const Tuning& tuning);

private:
    void closed();
    void refreshNotice();

    ListenController& listen_;
    QMenu& practiceMenu_;
    QAction* action_;
    std::unique_ptr<TunerWindow> window_;
    OpenStrings strings_ = kStandardTuning;
    QTimer stale_;
    bool shutDown_ = false;
};

} // namespace fretlark
