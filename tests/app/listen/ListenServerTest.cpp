// SPDX-License-Identifier: GPL-3.0-or-later
// The program answers a practice question played on a guitar, heard through a
// real sound server: a private PulseAudio with a "guitar" null sink into which
// FluidSynth's rendering of the notes is played, and whose monitor the program
// listens to as it would to a microphone. The window runs on a private X
// server. Run through run-with-xvfb.sh and run-with-pulseaudio.sh.
#include "FakeEventPump.h"
#include "GuitarRender.h"
#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"
#include "app/AppShell.h"
#include "app/listen/ListenController.h"
#include "app/practice/PracticeBar.h"
#include "app/practice/PracticeController.h"
#include "app/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace fretlark::test {
namespace {

constexpr int kRate = 48000;
constexpr int kNylonGuitar = 24;
constexpr int kFSharp4 = 66; // the 3rd string's 11th fret

std::string shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// Plays into the sink on a thread of its own, so that the window's loop
// runs meanwhile.
std::thread playInto(const char* sink, std::vector<float> samples)
{
    return std::thread([sink, samples = std::move(samples)] {
        const pa_sample_spec spec { PA_SAMPLE_FLOAT32NE, kRate, 1 };
        int error = 0;
        pa_simple* player = pa_simple_new(
            nullptr, "guitar", PA_STREAM_PLAYBACK, sink, "note", &spec, nullptr, nullptr, &error);
        if (!player) {
            ADD_FAILURE() << pa_strerror(error);
            return;
        }
        pa_simple_write(player, samples.data(), samples.size() * sizeof(float), &error);
        pa_simple_drain(player, &error);
        pa_simple_free(player);
    });
}

class ListenServer : public ::testing::Test {
protected:
    QTemporaryDir folder;
    RecordingMidiService service;
    RecordingMessageBox boxes;
    FakeEventPump pump;
    std::unique_ptr<AppShell> app;
    std::unique_ptr<GuitarRender> render;
    std::string module;

    void SetUp() override
    {
        if (!std::getenv("FRETLARK_SOUND_SERVER_CTL") || !std::getenv("DISPLAY"))
            GTEST_SKIP() << "run through run-with-xvfb.sh and run-with-pulseaudio.sh";
        const auto soundFont = GuitarRender::fluidR3();
        if (!soundFont)
            GTEST_SKIP() << "FluidR3_GM.sf2 is needed (fluid-soundfont-gm)";
        render = std::make_unique<GuitarRender>(kRate, *soundFont);
        module = shell("pactl load-module module-null-sink sink_name=guitar rate=48000");
        ASSERT_FALSE(module.empty());

        // Find the note on the 3rd string at the 11th fret: F#, every time.
        const QString file = folder.filePath(QStringLiteral("settings.conf"));
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("practice/strings"), QStringLiteral("3"));
            settings.setValue(QStringLiteral("practice/lowFret"), 11);
            settings.setValue(QStringLiteral("practice/highFret"), 11);
            settings.setValue(
                QStringLiteral("listen/source"), QStringLiteral("source:guitar.monitor"));
        }
        AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
        seams.settingsFile = file;
        app = std::make_unique<AppShell>(std::move(seams));
        app->start();
    }

    void TearDown() override
    {
        app.reset();
        if (!module.empty())
            shell("pactl unload-module " + module);
    }

    PracticeController& practice() { return *app->practice(); }
    QString verdict() { return practice().bar()->verdictLabel()->text(); }

    void playNote(int midiNote)
    {
        std::thread player = playInto(
            "guitar", render->render(kNylonGuitar, { { 0.2, midiNote, 1.0, 100 } }, 1.4));
        QTest::qWaitFor([&] { return !verdict().isEmpty(); }, 6000);
        player.join();
    }
};

TEST_F(ListenServer, APlayedNoteAnswersAndAnOctaveErrorHasItsOwnVerdict)
{
    EXPECT_FALSE(app->listen()->listening()) << "nothing listens before a session";
    QAction* find = app->window()->findChild<QAction*>(QStringLiteral("practiceFindOnString"));
    ASSERT_NE(find, nullptr);
    find->trigger();
    ASSERT_TRUE(app->listen()->listening());
    ASSERT_EQ(practice().session()->current()->name.text(), "F#");
    QTest::qWait(800); // the record stream starts

    playNote(kFSharp4);
    EXPECT_EQ(verdict(), "Right: F#");
    EXPECT_EQ(practice().session()->status().right, 1);

    // The pause ends, and the same question comes again (the scope holds no other).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return practice().phase() == PracticeController::Phase::Asking; }, 5000));
    ASSERT_TRUE(verdict().isEmpty());
    playNote(kFSharp4 + 12);
    EXPECT_EQ(verdict(), "Right note, an octave too high");
    EXPECT_EQ(practice().session()->status().right, 1);
    EXPECT_EQ(practice().session()->status().answered, 2);
    EXPECT_TRUE(boxes.boxes.empty());

    app->quit();
    EXPECT_FALSE(app->listen()->listening());
    EXPECT_EQ(shell("pactl list short source-outputs"), "") << "the record stream ended with Quit";
}

} // namespace
} // namespace fretlark::test
