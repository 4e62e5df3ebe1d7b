// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/listen/ListenMenu.h"
#include "app/listen/ListenSystem.h"
#include "app/listen/PitchReadingMetaType.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

class QMenu;

namespace fretlark {

class AudioNoticeBox;
class MessageBoxSink;
class TunerController;

// Listening for played notes: the Listen menu's choice, kept in the settings
// file, and the source it names, open only while practice wants it (from the
// start of a session to its end) or the tuner is open with a microphone
// chosen, and never before the user has chosen one.
// Played notes and the level come over to the window's thread as signals. A
// source or port that has gone turns listening off, with one notice. A
// microphone hears the program's own notes too: while one sounds, and for a
// margin after it, what it hears is ignored.
class ListenController : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        QMenu& practiceMenu;
        MessageBoxSink& messageBox;
        // The settings file the choice is kept in; empty: not kept.
        QString settingsFile;
    };

    // What a microphone ignores after the program's own note-on, and after
    // its note-off: the note's hold and its release, with the sound server's
    // latency both ways.
    static constexpr int kOwnNoteMs = 1500;
    static constexpr int kOwnReleaseMs = 700;
    // How often a MIDI port, which cannot say so itself, is looked for.
    static constexpr int kPortCheckMs = 2000;

    explicit ListenController(Wiring wiring, ListenSystem system = {});
    ~ListenController() override;

    ListenMenu& menu() { return *menu_; }
    TunerController& tuner() { return *tuner_; }
    const ListenChoice& choice() const { return choice_; }
    // A source is open and listening.
    bool listening() const { return source_ != nullptr; }
    // Practice wants played notes (a session runs) or not.
    void setWanted(bool wanted);
    // The tuner's window is open or not; it listens through a microphone only.
    void setTunerOpen(bool open);
    // The program sent a MIDI message; note-ons and note-offs keep a
    // microphone deaf to them.
    void ownMessage(int status, int data1, int data2);
    // The program is ending: listening stops at once, for good.
    void shutDown();

signals:
    void played(int midiNote);
    // The level and the note heard, for the meter; the note is empty while
    // no pitch is clear.
    void heard(float levelDb, QString note);
    void listeningChanged(bool listening);
    // The latest reading of a microphone, some 20 times a second at most.
    void reading(const fretlark::PitchReading& reading);
    // The Listen choice changed: chosen, or fallen back to Off.
    void choiceChanged();

private:
    void choose(const ListenChoice& choice);
    bool needed() const;
    void follow();
    void open();
    void close();
    void fallBack(const QString& why);
    void checkPort();
    void showReading();
    void keep();

    MessageBoxSink& messageBox_;
    QString settingsFile_;
    ListenSystem system_;
    std::unique_ptr<ListenMenu> menu_;
    std::unique_ptr<AudioNoticeBox> notices_;
    std::unique_ptr<TunerController> tuner_;
    ListenChoice choice_;
    bool wanted_ = false;
    bool tunerOpen_ = false;
    bool shutDown_ = false;
    std::unique_ptr<NoteSource> source_;
    // Tells the calls of a source since closed from those of the open one.
    unsigned generation_ = 0;
    QTimer portCheck_;

    // Readings come many times a second on the source's thread; only the
    // latest waits to be shown, in one call to the window's thread.
    std::mutex readingMutex_;
    std::optional<PitchReading> pendingReading_;
    bool readingPosted_ = false;
    std::chrono::steady_clock::time_point lastPosted_ {};
};

} // namespace fretlark
