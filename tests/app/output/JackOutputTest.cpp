// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI outputs with a real JACK server (dummy backend, started privately by
// run-with-jack.sh) and a real JACK MIDI receiver in its own process: listing,
// choosing from the command line and the Output menu, the program's own
// virtual port, and the choice kept from one run to the next.
#include "FakeEventPump.h"
#include "RecordingMessageBox.h"
#include "ShellFixture.h"
#include "app/AppShell.h"
#include "app/output/OutputSwitch.h"
#include "app/process/CommandLine.h"
#include "app/window/InstrumentList.h"
#include "app/window/MainWindow.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "midi/service/RtMidiPortList.h"
#include "midi/service/SystemMidiService.h"
#include "synth/AudioDriverNames.h"
#include "synth/BuiltinSynth.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// Defined inside Qt's namespace so that googletest's argument-dependent lookup finds it for
// QString values and prints a failing expectation's strings as quoted text.
QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace fretlark {
namespace {

// The receiver is started under this client name, and kReceiverPort is its input in JACK's
// "client:port" form; that full form is what outputNames, the Output menu's item text and the kept
// setting all hold.
const QString kReceiverClient = QStringLiteral("fretlark-receiver");
const std::string kReceiverPort = "fretlark-receiver:in";

// The receiver process and what it printed.
class Receiver {
public:
    // Blocks for up to 5 s until the receiver prints a line beginning "ready "; if none comes,
    // ready stays false and SetUp fails with the receiver's error output.
    Receiver()
    {
        process.start(QStringLiteral(JACK_MIDI_RECEIVER_PATH), { kReceiverClient });
        ready = !waitForLine(QStringLiteral("ready ")).isEmpty();
    }
    ~Receiver() { stop(); }

    // Closes the receiver's input and waits up to 5 s for it to finish, killing it only if it has
    // not. The NotRunning check makes a second call, such as the destructor's after a test's own
    // stop, do nothing.
    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.closeWriteChannel();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The MIDI messages received so far, after waiting until there are at
    // least `count` of them (or a few seconds have passed).
    QStringList messages(int count, int timeoutMs = 5000)
    {
        // Reads in 100 ms slices until enough messages have come or the time is up. On timeout it
        // returns what did arrive, so a comparison fails showing the short list. Nothing is
        // removed.
        QElapsedTimer timer;
        timer.start();
        while (midi.size() < count && timer.elapsed() < timeoutMs)
            readLines(100);
        return midi;
    }
    // Clears every message read so far, including any beyond count, so the next take starts from
    // an empty list.
    QStringList takeMessages(int count)
    {
        QStringList taken = messages(count);
        midi.clear();
        return taken;
    }

    // Waits for a message and drops it and everything before it.
    bool skipPast(const QString& message, int timeoutMs = 5000)
    {
        // When the message never comes, indexOf gives -1, so remove(0, 0) leaves the list as it is
        // and the result is false.
        QElapsedTimer timer;
        timer.start();
        while (!midi.contains(message) && timer.elapsed() < timeoutMs)
            readLines(100);
        const qsizetype at = midi.indexOf(message);
        midi.remove(0, at + 1);
        return at >= 0;
    }

    // Writes one command line to the receiver's input and returns the first answer starting with
    // answerPrefix, or an empty string after 5 s.
    QString command(const QString& line, const QString& answerPrefix)
    {
        process.write((line + QLatin1Char('\n')).toUtf8());
        return waitForLine(answerPrefix);
    }

    // The empty prefix in waitForLine accepts any answer. Collecting stops at "end", or at an
    // empty string when the receiver goes quiet for 5 s. Only lines of the form "port <name>" are
    // kept, without the prefix.
    QStringList outputPorts()
    {
        QStringList ports;
        process.write("ports\n");
        for (QString line;
             (line = waitForLine(QString())) != QStringLiteral("end") && !line.isEmpty();)
            if (line.startsWith(QStringLiteral("port ")))
                ports << line.mid(5);
        return ports;
    }

    QProcess process;
    bool ready = false;

private:
    // Answers that do not start with prefix are thrown away, not kept for a later call. The 5 s
    // limit covers the whole search.
    QString waitForLine(const QString& prefix)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            if (!answers.isEmpty()) {
                const QString line = answers.takeFirst();
                if (line.startsWith(prefix))
                    return line;
                continue;
            }
            readLines(100);
        }
        return {};
    }

    // Waits only when no whole line is already buffered. Each line is then sorted: one made only
    // of two-digit lower-case hex bytes separated by spaces, such as "c0 1d", is a MIDI message;
    // any other, such as "connected", is an answer.
    void readLines(int waitMs)
    {
        if (!process.canReadLine())
            process.waitForReadyRead(waitMs);
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{2}( [0-9a-f]{2})*$"));
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            (hex.match(line).hasMatch() ? midi : answers) << line;
        }
    }

    QStringList midi;
    QStringList answers;
};

// The built-in synthesizer with its audio output switched off, so the tests only exercise its MIDI
// side.
BuiltinSynthConfig silentSynth()
{
    BuiltinSynthConfig config;
    config.audioOutput = false; // no sound server needed
    return config;
}

// 32 messages, two per channel 0 to 15: controller 0x78 (all sound off) then 0x7b (all notes off),
// each with value 0. The channel is a single hex digit, so channel 10 gives "ba 78 00".
QStringList allNotesOff()
{
    QStringList out;
    for (int channel = 0; channel < 16; ++channel) {
        out << QStringLiteral("b%1 78 00").arg(channel, 0, 16);
        out << QStringLiteral("b%1 7b 00").arg(channel, 0, 16);
    }
    return out;
}

// Key 26 plays E4 (MIDI 64), then the strike of key 0, then silence.
QStringList hoverOfKey26()
{
    // 3 note messages plus the 32 of allNotesOff make the 35 that the hover checks wait for.
    return QStringList { QStringLiteral("90 40 7f"), QStringLiteral("90 25 7f"),
        QStringLiteral("90 25 00") }
    + allNotesOff();
}

// Each test gets a fresh receiver process, a temporary folder for settings and instance data, a
// MIDI service built on the silent synthesizer and the RtMidi port list, and recording fakes for
// message boxes and events. Members are built in declaration order, so the receiver's port exists
// before the service is made.
class JackOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable must be set, which run-with-jack.sh does; without it the tests would not
        // reach the private JACK server.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
            << "run through run-with-jack.sh";
        ASSERT_TRUE(receiver.ready) << receiver.process.readAllStandardError().toStdString();
        settingsFile = folder.filePath(QStringLiteral("settings.conf"));
    }

    std::unique_ptr<AppShell> startShell(std::optional<int> device = std::nullopt)
    {
        // A window that opens under the pointer would play the key it enters.
        test::parkPointer();
        // Every shell gets its own numbered instance folder (instance0, instance1, ...). All of
        // them share settingsFile, so a later shell in the same test reads what an earlier one
        // kept. device is the output chosen on the command line, if any.
        auto shell = std::make_unique<AppShell>(AppShell::Seams { service, boxes, pump, [] {},
            folder.filePath(QStringLiteral("instance%1").arg(shells_++)), {}, &service,
            settingsFile, device });
        shell->start();
        QApplication::setActiveWindow(shell->window()); // the pointer goes to it
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shell->window()));
        return shell;
    }

    // Through the window system's pointer path, at a new point each time: the
    // pointer staying where the last test left it would not be a move.
    void hover(AppShell& shell, int index)
    {
        // Across the whole test run, the x coordinate cycles through 2 to 9.
        static int moves = 0;
        QTest::mouseMove(shell.window()->key(index), QPoint(2 + (moves++ % 8), 5));
    }

    // The Output menu's items as the menu shows them when it opens.
    static QList<QAction*> openOutputMenu(AppShell& shell)
    {
        // Emitting aboutToShow by hand runs whatever fills the menu when it opens, without showing
        // a popup.
        QMenu* menu = shell.window()->outputMenu();
        emit menu->aboutToShow();
        return menu->actions();
    }
    // Returns the first item whose text equals name, or nullptr when there is none.
    static QAction* item(const QList<QAction*>& items, const std::string& name)
    {
        for (QAction* action : items)
            if (action->text() == QString::fromStdString(name))
                return action;
        return nullptr;
    }
    // Reopens the menu each time, so it reads the check marks as a fresh opening shows them.
    // Returns an empty string when no item is checked.
    static QString checkedItem(AppShell& shell)
    {
        for (QAction* action : openOutputMenu(shell))
            if (action->isChecked())
                return action->text();
        return {};
    }

    Receiver receiver;
    QTemporaryDir folder;
    QString settingsFile;
    SystemMidiService service { BuiltinSynth::opener(silentSynth()),
        std::make_unique<RtMidiPortList>() };
    test::RecordingMessageBox boxes;
    test::FakeEventPump pump;

private:
    int shells_ = 0;
};

// Runs the real program with a new, empty runtime folder. Each listing line is a number, two
// spaces and a name: the built-in synthesizer is 0 and the receiver has some number from 1 up.
TEST_F(JackOutput, ListOutputsShowsTheReceiverAndTheProgramsOwnPort)
{
    QTemporaryDir runtime;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(FRETLARK_SYNTH_PATH), { QStringLiteral("--list-outputs") });
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString listing = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(listing.startsWith(QStringLiteral("0  Built-in synthesizer (SoundFont: ")))
        << listing.toStdString();
    EXPECT_TRUE(listing.contains(
        QRegularExpression(QStringLiteral("\\n[1-9][0-9]*  fretlark-receiver:in\\n"))))
        << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("  Fretlark Synth (virtual port)\n")))
        << listing.toStdString();
    EXPECT_TRUE(program.readAllStandardError().isEmpty());
}

// The upper-case word RECEIVER is enough to pick fretlark-receiver:in.
TEST_F(JackOutput, OutputFromTheCommandLineGetsTheInstrumentThenTheHover)
{
    const CommandLine commandLine
        = parseCommandLine({ QStringLiteral("fretlark-synth"), QStringLiteral("--output"),
                               QStringLiteral("RECEIVER") },
            audioDriverNames);
    std::optional<int> device;
    // A command line that only picks an output must give nullopt here and fill device with an
    // index into outputNames.
    ASSERT_EQ(carryOutCommandLine(commandLine, service, silentSynth(), device, stdout, stderr),
        std::nullopt);
    ASSERT_TRUE(device);
    EXPECT_EQ(service.outputNames().at(static_cast<std::size_t>(*device)), kReceiverPort);

    const auto shell = startShell(device);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(shell->outputs()->current(), kReceiverPort);
    // On start the receiver gets the instrument first: controller 0 set to 0 on channel 0, then a
    // program change.
    EXPECT_EQ(receiver.takeMessages(2), (QStringList { "b0 00 00", "c0 1d" }));

    hover(*shell, 26);
    EXPECT_EQ(receiver.takeMessages(35), hoverOfKey26());
    // Named on the command line, and kept for the next start.
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat)
                  .value(QStringLiteral("midi/output"))
                  .toString(),
        QString::fromStdString(kReceiverPort));
}

TEST_F(JackOutput, ChoosingFromTheMenuSilencesTheOldDeviceAndSendsTheInstrumentFirst)
{
    const auto shell = startShell();
    EXPECT_EQ(shell->outputs()->current(), OutputCatalogue::kBuiltinSynthName);
    EXPECT_EQ(checkedItem(*shell), QString::fromLatin1(OutputCatalogue::kBuiltinSynthName));
    // Chosen before switching, so the "c0 18" (24 in hex) that follows the switch shows that the
    // current instrument is sent, not the start-up one.
    shell->instruments()->select(24); // "Nylon String Guitar"

    const auto items = openOutputMenu(*shell);
    QAction* receiverItem = item(items, kReceiverPort);
    ASSERT_NE(receiverItem, nullptr);
    ASSERT_NE(item(items, RtMidiPortList::kVirtualPortListName), nullptr);
    receiverItem->trigger();

    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(shell->outputs()->current(), kReceiverPort);
    EXPECT_EQ(checkedItem(*shell), QString::fromStdString(kReceiverPort));
    EXPECT_EQ(receiver.takeMessages(2), (QStringList { "b0 00 00", "c0 18" }));
    hover(*shell, 26);
    EXPECT_EQ(receiver.takeMessages(35), hoverOfKey26());

    // And back to the built-in synthesizer: the port left gets silenced first.
    item(openOutputMenu(*shell), OutputCatalogue::kBuiltinSynthName)->trigger();
    // Leaving the receiver sends it the 32 silencing messages and nothing else.
    EXPECT_EQ(receiver.takeMessages(32), allNotesOff());
    EXPECT_EQ(shell->outputs()->current(), OutputCatalogue::kBuiltinSynthName);
    hover(*shell, 26);
    // Waits only 500 ms. An empty list means the hover reached the receiver no more.
    EXPECT_TRUE(receiver.messages(1, 500).isEmpty()) << "the receiver is no longer played";
}

TEST_F(JackOutput, TheVirtualPortIsSeenByOtherProgramsAndDeliversNotes)
{
    const auto shell = startShell();
    item(openOutputMenu(*shell), RtMidiPortList::kVirtualPortListName)->trigger();
    EXPECT_TRUE(boxes.boxes.empty());

    // The virtual port's full JACK name is the program's client name plus kVirtualPortName.
    const QString port
        = QStringLiteral("Fretlark Synth:") + QLatin1String(RtMidiPortList::kVirtualPortName);
    EXPECT_TRUE(receiver.outputPorts().contains(port));
    ASSERT_EQ(receiver.command(QStringLiteral("connect ") + port, QStringLiteral("connected")),
        QStringLiteral("connected"));
    // A connection made from outside carries from a later cycle of JACK on,
    // and the start-up instrument may have left before it: instruments are
    // chosen until one arrives.
    bool arrived = false;
    // At most 8 tries of 1 s each, with programs 24 to 31. skipPast also drops whatever came
    // before the instrument that arrived, so the hover's 35 messages are counted from a clean
    // list.
    for (int program = 24; program < 32 && !arrived; ++program) {
        shell->instruments()->select(program);
        arrived = receiver.skipPast(
            QStringLiteral("c0 %1").arg(program, 2, 16, QLatin1Char('0')), 1000);
    }
    ASSERT_TRUE(arrived);
    hover(*shell, 26);
    EXPECT_EQ(receiver.takeMessages(35), hoverOfKey26());
}

TEST_F(JackOutput, TheMenusChoiceIsKeptAndAPortThatIsGoneGivesTheBuiltinSynthesizer)
{
    {
        const auto first = startShell();
        item(openOutputMenu(*first), kReceiverPort)->trigger();
        first->quit();
    }
    // Reading the file after the first shell has quit shows that the menu's choice was written to
    // it.
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat)
                  .value(QStringLiteral("midi/output"))
                  .toString(),
        QString::fromStdString(kReceiverPort));
    // Only the count is checked: the instrument's two messages.
    EXPECT_EQ(receiver.takeMessages(2).size(), 2) << "the instrument; Quit sends nothing more";

    {
        const auto again = startShell();
        EXPECT_EQ(again->outputs()->current(), kReceiverPort);
        EXPECT_EQ(checkedItem(*again), QString::fromStdString(kReceiverPort));
        EXPECT_EQ(receiver.takeMessages(2), (QStringList { "b0 00 00", "c0 1d" }));
        again->quit();
    }

    // With the receiver stopped, its port is gone from the list. The next start must fall back to
    // the built-in synthesizer and show no box.
    receiver.stop();
    const auto gone = startShell();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    EXPECT_EQ(gone->outputs()->current(), OutputCatalogue::kBuiltinSynthName);
    EXPECT_EQ(checkedItem(*gone), QString::fromLatin1(OutputCatalogue::kBuiltinSynthName));
    EXPECT_EQ(item(openOutputMenu(*gone), kReceiverPort), nullptr);
}

// The real program, started as a user starts it, finds the kept choice in the
// user's configuration folder.
TEST_F(JackOutput, TheProgramOpensTheKeptOutputFromTheUsersConfigurationFolder)
{
    // Pointing XDG_CONFIG_HOME at a temporary folder makes the program read the settings written
    // here, under fretlark-synth/fretlark-synth.conf. The offscreen platform lets it run without a
    // display.
    QTemporaryDir runtime, config;
    QDir(config.path()).mkpath(QStringLiteral("fretlark-synth"));
    QSettings(
        config.filePath(QStringLiteral("fretlark-synth/fretlark-synth.conf")), QSettings::IniFormat)
        .setValue(QStringLiteral("midi/output"), QString::fromStdString(kReceiverPort));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(FRETLARK_SYNTH_PATH), QStringList());
    EXPECT_EQ(receiver.takeMessages(2), (QStringList { "b0 00 00", "c0 1d" }));
    // The program does not end by itself, so it is killed once the instrument has been checked.
    program.kill();
    program.waitForFinished(5000);
}

} // namespace
} // namespace fretlark
