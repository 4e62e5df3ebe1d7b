// SPDX-License-Identifier: GPL-3.0-or-later
// A real program start-up with its device and message boxes replaced by
// printing stand-ins, so that a test can run instances side by side and read
// what each did. Usage: instance_probe <instance folder> [--hold-boxes]
// With --hold-boxes every box stays up until the line "ok" comes on stdin, as
// a modal box waits for its user. Other lines on stdin:
//   hover <index>   a pointer move over that fret key
//   box             a box while running, as a refused MIDI message would show
#include "app/AppShell.h"
#include "app/process/QuitSignals.h"
#include "app/process/SingleInstance.h"
#include "app/qt/QtEventPump.h"
#include "app/window/FretboardController.h"
#include "app/window/MainWindow.h"
#include "midi/MidiService.h"
#include "platform/MessageBoxSink.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class PrintingService : public fretlark::MidiService {
public:
    fretlark::MidiResult open(int device, fretlark::MidiHandle* handle) override
    {
        say("open " + std::to_string(device));
        *handle = 1;
        return fretlark::MidiResult::Ok;
    }
    fretlark::MidiResult close(fretlark::MidiHandle) override
    {
        say("close");
        return fretlark::MidiResult::Ok;
    }
    fretlark::MidiResult sendShortMsg(fretlark::MidiHandle, std::uint32_t) override
    {
        return fretlark::MidiResult::Ok;
    }
    std::string errorText(fretlark::MidiResult) const override { return "error"; }
};

// Lines from stdin, read by the event loop (also inside a held box).
class StdinLines : public QObject {
    Q_OBJECT
public:
    StdinLines()
        : notifier_(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                notifier_.setEnabled(false);
                return;
            }
            pending_.append(buffer, n);
            for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
                const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
                pending_.remove(0, end + 1);
                emit lineRead(line);
            }
        });
    }
signals:
    void lineRead(const QString& line);

private:
    QSocketNotifier notifier_;
    QByteArray pending_;
};

class PrintingBox : public fretlark::MessageBoxSink {
public:
    PrintingBox(StdinLines& lines, bool hold)
        : lines_(lines)
        , hold_(hold)
    {
    }
    void showMessage(std::string_view caption, std::string_view text) override
    {
        say("box " + std::string(caption) + ": " + std::string(text));
        if (!hold_)
            return;
        QEventLoop loop;
        bool answered = false;
        QObject::connect(&lines_, &StdinLines::lineRead, &loop, [&](const QString& line) {
            if (line == QLatin1String("ok")) {
                answered = true;
                loop.quit();
            }
        });
        loop.exec();
        say(answered ? "box answered" : "box gone with the program");
    }

private:
    StdinLines& lines_;
    bool hold_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const bool holdBoxes = argc > 2 && QByteArray(argv[2]) == "--hold-boxes";
    StdinLines lines;
    PrintingService service;
    PrintingBox box(lines, holdBoxes);
    fretlark::QtEventPump pump;
    fretlark::AppShell shell({ service, box, pump,
        [] {
            say("ended");
            QCoreApplication::exit(0);
        },
        QString::fromLocal8Bit(argv[1]) });
    fretlark::QuitSignals quitSignals;
    QObject::connect(
        &quitSignals, &fretlark::QuitSignals::received, &shell, &fretlark::AppShell::quitForSignal);
    QObject::connect(&lines, &StdinLines::lineRead, &shell, [&](const QString& line) {
        if (shell.ended())
            return;
        if (line.startsWith(QLatin1String("hover "))) {
            say("hovering");
            shell.fretboard()->hover().onKeyMouseMove(line.mid(6).toInt());
            say("hovered");
        } else if (line == QLatin1String("box")) {
            box.showMessage(fretlark::kProgramTitle, "error");
        }
    });
    say("pid " + std::to_string(QCoreApplication::applicationPid()));
    shell.start();
    if (!shell.ended()) {
        say("started " + shell.instance().socketPath().toStdString());
        say("window " + std::to_string(shell.window()->winId()));
        app.exec();
    }
    return shell.exitCode();
}

#include "InstanceProbe.moc"
