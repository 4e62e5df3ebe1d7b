#include "app/AppShell.h"
#include "app/FontMapping.h"
#include "app/QtEventPump.h"
#include "app/QtMessageBox.h"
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
    shell.start();
    if (shell.ended())
        return 0;
    return app.exec();
}
