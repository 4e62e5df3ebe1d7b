// A real program start-up with its device and message boxes replaced by
// printing stand-ins, so that a test can run two instances side by side and
// read what each did. Usage: instance_probe <instance folder>
#include "app/AppShell.h"
#include "app/QtEventPump.h"
#include "app/SingleInstance.h"
#include "midi/MidiService.h"
#include "platform/MessageBoxSink.h"

#include <QApplication>

#include <cstdio>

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

class PrintingBox : public fretlark::MessageBoxSink {
public:
    void showMessage(std::string_view caption, std::string_view text) override
    {
        say("box " + std::string(caption) + ": " + std::string(text));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    PrintingService service;
    PrintingBox box;
    fretlark::QtEventPump pump;
    fretlark::AppShell shell({ service, box, pump,
        [] {
            say("ended");
            QCoreApplication::exit(0);
        },
        QString::fromLocal8Bit(argv[1]) });
    shell.start();
    say("started " + shell.instance().socketPath().toStdString());
    if (shell.ended())
        return 0;
    return app.exec();
}
