#include "app/AppShell.h"
#include "app/AudioNoticeBox.h"
#include "app/FontMapping.h"
#include "app/QtEventPump.h"
#include "app/QtMessageBox.h"
#include "app/QuitSignals.h"
#include "midi/RtMidiPortList.h"
#include "midi/SystemMidiService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fretlark Synth"));
    QApplication::setDesktopFileName(QStringLiteral(FRETLARK_APP_ID));
    fretlark::installFontSubstitutions();

    fretlark::QtMessageBox messageBox;
    // Made before the MIDI service, so that it outlives the audio threads that
    // speak to it.
    fretlark::AudioNoticeBox audioNotices(messageBox);
    fretlark::BuiltinSynthConfig synthConfig;
    synthConfig.onAudioNotice = audioNotices.handler();
    fretlark::SystemMidiService midiService(
        std::move(synthConfig), std::make_unique<fretlark::RtMidiPortList>());
    fretlark::QtEventPump eventPump;
    fretlark::AppShell shell(
        { midiService, messageBox, eventPump, [] { QCoreApplication::exit(0); }, {} });
    fretlark::QuitSignals quitSignals;
    QObject::connect(
        &quitSignals, &fretlark::QuitSignals::received, &shell, &fretlark::AppShell::quitForSignal);
    shell.start();
    if (!shell.ended())
        app.exec();
    return shell.exitCode();
}
