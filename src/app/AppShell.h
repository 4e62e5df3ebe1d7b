// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/listen/ListenSystem.h"
#include "app/output/OpenAheadService.h"
#include "app/output/OutputSwitch.h"
#include "app/practice/PracticeSeams.h"
#include "app/progress/ProgressSource.h"
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"
#include "midi/OutputCatalogue.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace fretlark {

class ListenController;

class AboutWindow;
class FretboardController;
class InstrumentList;
class EventPump;
class MainWindow;
class MessageBoxSink;
class MidiService;
class OutputMemory;
class PracticeController;
class GuitarMenu;
class Tuning;
class SingleInstance;
class WindowLossWatcher;

// The program's life: the single-instance check and the load sequence at
// start-up, the about window, and the one Quit sequence that every way of
// ending the program runs.
class AppShell : public QObject {
    Q_OBJECT
public:
    struct Seams {
        MidiService& midiService;
        MessageBoxSink& messageBox;
        EventPump& eventPump;
        // Ends the program at once with exitCode(); called once, last in the
        // Quit sequence.
        std::function<void()> endProgram;
        // Where running instances find each other; empty for the user's default.
        QString instanceFolder {};
        // Told as each step of start-up ends ("window built", "device 0 open",
        // "instrument chosen", "window shown"); the start-up benchmark times them.
        std::function<void(std::string_view step)> stepDone {};
        // The names of the service's devices, for the Output menu; null: the
        // built-in synthesizer only.
        OutputCatalogue* outputs = nullptr;
        // Where the Output menu's choice is kept; empty: nowhere.
        QString settingsFile {};
        // A device named on the command line, opened instead of the kept one
        // (and kept from then on).
        std::optional<int> startDevice {};
        // Start-up begun before the shell (OutputSwitch::beginStartUp), with
        // the device opening since on `service`, over midiService; null:
        // start() begins it.
        struct EarlyStartUp {
            OpenAheadService& service;
            OutputSwitch::StartUp choice;
        };
        std::optional<EarlyStartUp> earlyStartUp {};
        // The practice sessions' question choice, clocks and waits; empty: the real ones.
        PracticeSeams practice {};
        // The sources listened to for played notes; empty: the system's.
        ListenSystem listen {};
        // Where practice keeps its answers (AnswerKeeper::userFile()); empty:
        // nowhere.
        QString answersFile {};
        // What the Progress window shows in place of the answers file's
        // report, export and forgetting; empty: the file's.
        ProgressSource progress {};
        // The Progress window's chart module; empty: the one built or
        // installed with the program.
        QString daysChartModule {};
    };

    explicit AppShell(Seams seams);
    ~AppShell() override;

    // Single-instance check, window creation, load sequence, window shown.
    void start();
    void showAbout();
    void quit();
    // A termination signal: the same Quit, and the program's exit code then
    // says which signal ended it, as the shell would report it.
    void quitForSignal(int signalNumber);

    // 0 unless a signal ended the program.
    int exitCode() const { return exitCode_; }

    bool ended() const { return ended_; }
    MainWindow* window() const { return window_.get(); }
    AboutWindow* aboutWindow() const { return about_.get(); }
    SingleInstance& instance() const { return *instance_; }
    MIDI_OUT& port() { return port_; }
    MIDI_CMD& commands() { return commands_; }
    FretboardController* fretboard() const { return fretboard_.get(); }
    InstrumentList* instruments() const { return instruments_.get(); }
    OutputSwitch* outputs() const { return outputs_.get(); }
    PracticeController* practice() const { return practice_.get(); }
    GuitarMenu* guitar() const { return guitar_.get(); }
    // The neck's tuning now, for whatever shows or listens for the open
    // strings (the tuner); GuitarMenu::tuningChanged tells of each change.
    Tuning tuning() const;
    ListenController* listen() const { return listen_.get(); }

private:
    void runLoadSequence();
    void stepDone(std::string_view step) const;

    Seams seams_;
    // The port's service, on which the start-up device opens while the window
    // is built: the early start-up's, else one of the shell's own.
    std::unique_ptr<OpenAheadService> ownService_;
    OpenAheadService& service_;
    MIDI_OUT port_;
    MIDI_CMD commands_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<FretboardController> fretboard_;
    std::unique_ptr<InstrumentList> instruments_;
    std::unique_ptr<OutputMemory> outputMemory_;
    std::unique_ptr<OutputSwitch> outputs_;
    std::unique_ptr<PracticeController> practice_;
    std::unique_ptr<GuitarMenu> guitar_;
    std::unique_ptr<ListenController> listen_;
    OutputSwitch::StartUp startUp_ { OutputCatalogue::kBuiltinSynthDevice, {}, false };
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<WindowLossWatcher> windowLoss_;
    int exitCode_ = 0;
    bool quitting_ = false;
    bool ended_ = false;
};

} // namespace fretlark
