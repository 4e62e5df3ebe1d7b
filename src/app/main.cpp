// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppShell.h"
#include "app/output/AudioNoticeBox.h"
#include "app/output/OpenAheadService.h"
#include "app/output/OutputMemory.h"
#include "app/output/OutputSwitch.h"
#include "app/practice/AnswerKeeper.h"
#include "app/process/CommandLine.h"
#include "app/process/ProcessEnd.h"
#include "app/process/QuitSignals.h"
#include "app/qt/FontMapping.h"
#include "app/qt/LazyStandardIcons.h"
#include "app/qt/QtEventPump.h"
#include "app/qt/QtMessageBox.h"
#include "midi/service/RtMidiPortList.h"
#include "midi/service/SystemMidiService.h"
#include "platform/ProgramIdentity.h"
#include "synth/AudioDriverNames.h"
#include "synth/BuiltinSynth.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Read before the single-instance check: asking for help or making a
    // mistake must never touch a running copy.
    const fretlark::CommandLine commandLine = fretlark::parseCommandLine(
        fretlark::argumentList(argc, argv), fretlark::audioDriverNames);
    fretlark::QtMessageBox messageBox;
    // Made before the MIDI service, so that it outlives the audio threads that
    // speak to it; its boxes are shown once the event loop runs.
    fretlark::AudioNoticeBox audioNotices(messageBox);
    fretlark::BuiltinSynthConfig synthConfig = fretlark::synthConfigFor(commandLine);
    synthConfig.onAudioNotice = audioNotices.handler();
    fretlark::SystemMidiService midiService(
        fretlark::BuiltinSynth::opener(synthConfig), std::make_unique<fretlark::RtMidiPortList>());
    std::optional<int> startDevice;
    if (const auto exitCode = fretlark::carryOutCommandLine(
            commandLine, midiService, synthConfig, startDevice, stdout, stderr))
        return *exitCode;

    // The start-up device opens from here on a worker thread, while the toolkit
    // comes up and the window is built; the shell's load sequence takes it.
    // The worker reads the font configuration first, well before the window's
    // first text needs it.
    const QString settingsFile = fretlark::OutputMemory::userSettingsFile();
    fretlark::OpenAheadService startUpService(midiService);
    const fretlark::OutputSwitch::StartUp startUp
        = fretlark::OutputSwitch::beginStartUp(startUpService, &midiService,
            fretlark::OutputMemory(settingsFile), startDevice, fretlark::readFontConfiguration);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(fretlark::identity::kProgramName));
    QApplication::setDesktopFileName(QLatin1String(fretlark::identity::kAppId));
    QApplication::setStyle(new fretlark::LazyStandardIcons);
    fretlark::installFontSubstitutions();

    fretlark::QtEventPump eventPump;
    fretlark::AppShell shell({
        .midiService = midiService,
        .messageBox = messageBox,
        .eventPump = eventPump,
        .endProgram = [] { QCoreApplication::exit(0); },
        .outputs = &midiService,
        .settingsFile = settingsFile,
        .startDevice = startDevice,
        .earlyStartUp = fretlark::AppShell::Seams::EarlyStartUp { startUpService, startUp },
        // Named after the application name above; nothing is opened before
        // the first practice session.
        .answersFile = fretlark::AnswerKeeper::userFile(),
    });
    fretlark::QuitSignals quitSignals;
    QObject::connect(
        &quitSignals, &fretlark::QuitSignals::received, &shell, &fretlark::AppShell::quitForSignal);
    shell.start();
    if (!shell.ended())
        app.exec();
    return fretlark::endProcess(shell.exitCode());
}
