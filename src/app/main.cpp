#include "app/AppShell.h"
#include "app/FontMapping.h"
#include "app/QtEventPump.h"
#include "app/QtMessageBox.h"
#include "app/QuitSignals.h"
#include "midi/SystemMidiService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fretlark Synth"));
    QApplication::setDesktopFileName(QStringLiteral(FRETLARK_APP_ID));
    fretlark::installFontSubstitutions();

    fretlark::SystemMidiService midiService;
    fretlark::QtMessageBox messageBox;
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
