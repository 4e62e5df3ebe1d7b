// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole program with listening on sources the test drives: two sound
// server sources (a microphone and a monitor) and one MIDI port, each opened
// as a source that logs what is asked of it and hands the test its events.

#include "app/listen/ListenController.h"
#include "app/listen/ListenMenu.h"
#include "practice/PracticeShell.h"

#include <QMenu>
#include <QSettings>

namespace fretlark::test {

using Kind = ListenChoice::Kind;

// A source of the test's own: what was asked of it, and its events to call.
struct FakeSource : NoteSource {
    struct Log {
        int opened = 0;
        int closed = 0;
        ListenChoice choice;
        std::vector<int> ignores;
        bool there = true;
        NoteSourceEvents events;
    };
    FakeSource(Log& log, bool room)
        : log(log)
        , room(room)
    {
    }
    ~FakeSource() override { ++log.closed; }
    bool hearsTheRoom() const override { return room; }
    void ignoreFor(int milliseconds) override { log.ignores.push_back(milliseconds); }
    bool stillThere() override { return log.there; }
    Log& log;
    bool room;
};

class Listening : public PracticeShell {
protected:
    FakeSource::Log log;
    bool refuse = false;

    void SetUp() override
    {
        listenSystem.sources = [] {
            return std::vector<PulseSourceEntry> { { "mic.front", "Front Microphone", false },
                { "nullsink.monitor", "Monitor of Null Output", true } };
        };
        listenSystem.midiPorts = [] { return std::vector<std::string> { "Keys:keys 20:0" }; };
        listenSystem.open = [this](const ListenChoice& choice, NoteSourceEvents events,
                                std::string& whyNot) -> std::unique_ptr<NoteSource> {
            if (refuse) {
                whyNot = "refused";
                return nullptr;
            }
            ++log.opened;
            log.choice = choice;
            log.events = std::move(events);
            return std::make_unique<FakeSource>(log, choice.kind == Kind::Microphone);
        };
        PracticeShell::SetUp();
    }

    ListenController& listen() { return *shell->listen(); }
    QMenu& listenMenu() { return *listen().menu().menu(); }

    // Opens the menu as the user does and chooses the item of that kept text.
    void choose(const char* kept)
    {
        listen().menu().refill();
        for (QAction* item : listenMenu().actions())
            if (item->data().toString() == QString::fromLatin1(kept)) {
                item->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << kept;
    }
    QStringList captions()
    {
        listen().menu().refill();
        QStringList all;
        for (QAction* item : listenMenu().actions())
            all << (item->isChecked() ? QStringLiteral("* ") : QString()) + item->text();
        return all;
    }
    QString kept()
    {
        return QSettings(settingsFile(), QSettings::IniFormat)
            .value(QStringLiteral("listen/source"))
            .toString();
    }
    // The source's thread calls; they reach the window at its next turn.
    void play(int midiNote)
    {
        log.events.heard(HeardNote { midiNote, 0, 0, 0, 0 });
        QCoreApplication::processEvents();
    }
};

} // namespace fretlark::test
