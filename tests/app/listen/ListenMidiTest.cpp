// SPDX-License-Identifier: GPL-3.0-or-later
// The program answers a practice question from a MIDI keyboard: a port of a
// private JACK server (run through run-with-jack.sh), fed by a sender of the
// test's own.
#include "FakeEventPump.h"
#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"
#include "app/AppShell.h"
#include "app/listen/ListenController.h"
#include "app/practice/PracticeBar.h"
#include "app/practice/PracticeController.h"
#include "app/window/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <cstdlib>

namespace fretlark::test {
namespace {

TEST(ListenMidi, ANoteOnFromTheChosenPortAnswers)
{
    if (!std::getenv("JACK_DEFAULT_SERVER"))
        GTEST_SKIP() << "run through tests/servers/run-with-jack.sh";
    RtMidiOut keyboard(RtMidi::UNIX_JACK, "Test keyboard");
    keyboard.openVirtualPort("keys");

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.conf"));
    {
        // By ear on the 3rd string's 11th fret: F#4, every time.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("practice/strings"), QStringLiteral("3"));
        settings.setValue(QStringLiteral("practice/lowFret"), 11);
        settings.setValue(QStringLiteral("practice/highFret"), 11);
        settings.setValue(
            QStringLiteral("listen/source"), QStringLiteral("midi:Test keyboard:keys"));
    }
    RecordingMidiService service;
    RecordingMessageBox boxes;
    FakeEventPump pump;
    AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
    seams.settingsFile = file;
    AppShell app(std::move(seams));
    app.start();

    app.window()->findChild<QAction*>(QStringLiteral("practiceByEar"))->trigger();
    ASSERT_TRUE(app.listen()->listening());
    PracticeController& practice = *app.practice();
    ASSERT_EQ(practice.session()->current()->midiNote(), 66);
    QTest::qWait(300); // JACK connects the port at a later cycle

    std::vector<unsigned char> noteOn { 0x95, 66, 90 }; // channel 6
    keyboard.sendMessage(&noteOn);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !practice.bar()->verdictLabel()->text().isEmpty(); }, 5000));
    EXPECT_EQ(practice.bar()->verdictLabel()->text(), "Right: F#5");
    EXPECT_EQ(practice.session()->status().right, 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
} // namespace fretlark::test
