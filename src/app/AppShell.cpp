// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppShell.h"

#include "app/listen/ListenController.h"
#include "app/listen/TunerController.h"
#include "app/neck/GuitarMenu.h"
#include "app/output/OutputMemory.h"
#include "app/output/OutputSwitch.h"
#include "app/practice/PracticeController.h"
#include "app/process/SingleInstance.h"
#include "app/process/WindowLossWatcher.h"
#include "app/window/AboutWindow.h"
#include "app/window/FretboardController.h"
#include "app/window/InstrumentList.h"
#include "app/window/MainWindow.h"
#include "midi/InstrumentNames.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxSink.h"
#include "platform/ProgramIdentity.h"

#include <QGuiApplication>

#include <cstdio>

namespace fretlark {

namespace {
constexpr int kSignalExitBase = 128; // how shells report a death by signal
} // namespace

AppShell::AppShell(Seams seams)
    : seams_(std::move(seams))
    , ownService_(
          seams_.earlyStartUp ? nullptr : std::make_unique<OpenAheadService>(seams_.midiService))
    , service_(seams_.earlyStartUp ? seams_.earlyStartUp->service : *ownService_)
    , port_(service_, seams_.messageBox)
    , commands_(port_)
    , instance_(std::make_unique<SingleInstance>(seams_.instanceFolder))
{
    connect(instance_.get(), &SingleInstance::quitRequested, this, [this] {
        // Come forward first, as a window asked to close would be.
        if (window_) {
            window_->raise();
            window_->activateWindow();
        }
        quit();
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { quit(); });
}

AppShell::~AppShell()
{
    // Whatever is destroyed after the listener sends no word to it.
    port_.setSendObserver({});
}

void AppShell::start()
{
    // Listening starts here, before the box below can hold start-up: a copy
    // started meanwhile finds this one and closes it in turn.
    const bool othersRunning = instance_->claim();
    if (!instance_->problem().isEmpty())
        std::fprintf(stderr, "%s: later instances will not find this one: %s\n",
            identity::kCommandName, qPrintable(instance_->problem()));
    if (othersRunning) {
        seams_.messageBox.showMessage(kProgramTitle, "Closing Previous Instance");
        if (quitting_)
            return; // a later copy or a signal ended this one while the box was up
        instance_->askOthersToQuit(); // and go on without waiting for them to end
    }

    // The load sequence's open of device 0 takes this result, and any box of
    // it, before the window shows; meanwhile the two run side by side.
    outputMemory_ = std::make_unique<OutputMemory>(seams_.settingsFile);
    startUp_ = seams_.earlyStartUp
        ? seams_.earlyStartUp->choice
        : OutputSwitch::beginStartUp(service_, seams_.outputs, *outputMemory_, seams_.startDevice);

    window_ = std::make_unique<MainWindow>();
    connect(window_.get(), &MainWindow::quitRequested, this, &AppShell::quit);
    connect(window_.get(), &MainWindow::aboutRequested, this, &AppShell::showAbout);
    fretboard_ = std::make_unique<FretboardController>(*window_, commands_, seams_.eventPump);
    instruments_ = std::make_unique<InstrumentList>(*window_, commands_);
    outputs_ = std::make_unique<OutputSwitch>(
        OutputSwitch::Parts { *window_->outputMenu(), seams_.outputs, *outputMemory_, port_,
            commands_, *window_->soundList(), seams_.messageBox });
    practice_ = std::make_unique<PracticeController>(
        PracticeController::Wiring { *window_, *fretboard_, commands_, seams_.messageBox,
            seams_.settingsFile, seams_.answersFile, seams_.progress, seams_.daysChartModule },
        seams_.practice);
    guitar_ = std::make_unique<GuitarMenu>(*window_, *fretboard_, seams_.settingsFile);
    practice_->onTuningChanged(guitar_->settings().tuning);
    connect(guitar_.get(), &GuitarMenu::tuningChanged, practice_.get(),
        &PracticeController::onTuningChanged);
    listen_
        = std::make_unique<ListenController>(ListenController::Wiring { *practice_->menu().menu(),
                                                 seams_.messageBox, seams_.settingsFile },
            seams_.listen);
    // Played notes answer practice questions; a source opens only while a
    // session runs (or the tuner is open), and only once the user has chosen one.
    connect(practice_.get(), &PracticeController::sessionRunning, listen_.get(),
        &ListenController::setWanted);
    connect(listen_.get(), &ListenController::played, practice_.get(),
        &PracticeController::answerPlayed);
    connect(
        listen_.get(), &ListenController::heard, practice_.get(), &PracticeController::showHeard);
    connect(listen_.get(), &ListenController::listeningChanged, practice_.get(),
        &PracticeController::setListening);
    // The tuner, behind the Listen menu, shows the neck's open strings.
    listen_->tuner().setTuning(guitar_->settings().tuning);
    connect(
        guitar_.get(), &GuitarMenu::tuningChanged, &listen_->tuner(), &TunerController::setTuning);
    port_.setSendObserver([listen = listen_.get()](int status, int data1, int data2) {
        listen->ownMessage(status, data1, data2);
    });
    stepDone("window built");

    runLoadSequence();
    if (quitting_)
        return; // a request to quit was handled while a box held start-up

    window_->centreOnScreen();
    window_->show();
    stepDone("window shown");
    windowLoss_ = std::make_unique<WindowLossWatcher>();
    connect(windowLoss_.get(), &WindowLossWatcher::lost, this, &AppShell::quit);
    windowLoss_->watch(window_.get());
}

Tuning AppShell::tuning() const { return guitar_ ? guitar_->settings().tuning : Tuning(); }

void AppShell::runLoadSequence()
{
    instruments_->FillSoundList();
    outputs_->openStartUpDevice(startUp_);
    stepDone("device 0 open"); // or the device the user chose
    instruments_->select(kStartUpInstrument); // sends its program to the device
    stepDone("instrument chosen");
}

void AppShell::stepDone(std::string_view step) const
{
    if (seams_.stepDone)
        seams_.stepDone(step);
}

void AppShell::showAbout()
{
    if (!about_)
        about_ = std::make_unique<AboutWindow>();
    if (!about_->isVisible())
        about_->placeOnScreen();
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void AppShell::quitForSignal(int signalNumber)
{
    if (!quitting_)
        exitCode_ = kSignalExitBase + signalNumber;
    quit();
}

void AppShell::quit()
{
    // Closing the window raises another close request; that nested run, and
    // any later one, has nothing left to do.
    if (quitting_)
        return;
    quitting_ = true;
    // A hover interrupted by this Quit must not resume once it regains control.
    seams_.eventPump.setProgramEnding();
    // Before the port closes: no practice wait may end in a note after it.
    if (practice_)
        practice_->shutDown();
    // No capture stream or MIDI input outlives Quit.
    if (listen_)
        listen_->shutDown();
    port_.CloseOutputPort();
    if (window_)
        window_->close();
    if (about_)
        about_->close();
    instance_->release();
    ended_ = true;
    if (seams_.endProgram)
        seams_.endProgram();
}

} // namespace fretlark
