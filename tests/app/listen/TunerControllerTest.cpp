// SPDX-License-Identifier: GPL-3.0-or-later
// Practice > Tuner… in the whole program: one window, fed by the microphone
// chosen in Practice > Listen, showing the neck's open strings, and opening
// the source only while it (or a practice session) needs it.
#include "app/listen/TunerController.h"
#include "app/listen/CentsMeter.h"
#include "app/listen/TunerWindow.h"
#include "listen/ListeningShell.h"
#include "listen/PitchMath.h"

#include <QApplication>

#include <cmath>

namespace fretlark::test {
namespace {

class TunerShell : public Listening {
protected:
    TunerWindow* openTuner()
    {
        action("practiceTuner")->trigger();
        return shell->listen()->tuner().window();
    }
    QList<TunerWindow*> tunerWindows()
    {
        QList<TunerWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* tuner = qobject_cast<TunerWindow*>(w))
                found << tuner;
        return found;
    }
    // A string heard `cents` off that MIDI note, as the source's thread gives it.
    void hear(int midiNote, double cents)
    {
        PitchReading r;
        r.levelDb = -20;
        r.frequency = frequencyOf(midiNote + cents / 100);
        r.midiNote = midiNote;
        r.cents = cents;
        log.events.reading(r);
    }
    QStringList strings(const TunerWindow& window)
    {
        QStringList all;
        for (int i = 0; i < 6; ++i)
            all << window.stringLabel(i)->text();
        return all;
    }
};

TEST_F(TunerShell, TheMenuItemOpensOneWindowAndBringsItForward)
{
    EXPECT_EQ(shell->listen()->tuner().window(), nullptr) << "made only when asked for";
    TunerWindow* first = openTuner();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    // Asked for again, open or closed: the same window, shown.
    EXPECT_EQ(openTuner(), first);
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(openTuner(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(tunerWindows().size(), 1);
    // The item sits after the Listen submenu.
    const QList<QAction*> items = practice().menu().menu()->actions();
    const auto at = items.indexOf(listen().menu().menu()->menuAction());
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, items.size());
    EXPECT_EQ(items[at + 1], action("practiceTuner"));
}

TEST_F(TunerShell, ReadingsFromTheMicrophoneMoveTheNeedleAndName)
{
    choose("source:mic.front");
    EXPECT_EQ(log.opened, 0) << "nothing needs the microphone yet";
    TunerWindow* tuner = openTuner();
    ASSERT_EQ(log.opened, 1);
    EXPECT_EQ(log.choice, (ListenChoice { Kind::Microphone, "mic.front" }));
    EXPECT_FALSE(tuner->noticeLabel()->isVisible());
    EXPECT_EQ(tuner->noteLabel()->text(), "–");

    // Readings come on the source's thread and reach the window at the GUI
    // thread's next turn, not before.
    hear(45, 20); // A2, 20 cents sharp
    EXPECT_EQ(tuner->noteLabel()->text(), "–");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tuner->noteLabel()->text() == "A2"; }, 1000));
    ASSERT_TRUE(tuner->meter()->cents());
    EXPECT_NEAR(*tuner->meter()->cents(), 20, 0.5);
    EXPECT_TRUE(tuner->centsLabel()->text().startsWith("20 cents sharp"));
    EXPECT_TRUE(tuner->stringLabel(1)->property("nearest").toBool()) << "the A string";

    // A slowly flattening string, then held: the needle follows it down and
    // settles where it stays.
    for (double cents = 15; cents >= -15; cents -= 5) {
        hear(45, cents);
        QTest::qWait(60); // longer than the meter's interval: each one is shown
    }
    for (int i = 0; i < 10; ++i) {
        hear(45, -15);
        QTest::qWait(60);
    }
    ASSERT_TRUE(tuner->meter()->cents());
    EXPECT_NEAR(*tuner->meter()->cents(), -15, 1);
    EXPECT_TRUE(tuner->centsLabel()->text().contains("flat"));

    // Silence still comes as readings, and the note is held a while; when
    // the readings themselves stop (the sound server went away) it goes.
    EXPECT_EQ(tuner->noteLabel()->text(), "A2");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tuner->noteLabel()->text() == "–"; }, TunerController::kStaleMs + 1000));
    EXPECT_FALSE(tuner->meter()->cents());
}

TEST_F(TunerShell, TheOpenStringsFollowTheTuning)
{
    TunerWindow* tuner = openTuner();
    EXPECT_EQ(strings(*tuner), (QStringList { "E2", "A2", "D3", "G3", "B3", "E4" }));
    action("mnutuning1")->trigger(); // Drop D: the 6th string, shown first, down to D2
    EXPECT_EQ(strings(*tuner), (QStringList { "D2", "A2", "D3", "G3", "B3", "E4" }));
    EXPECT_EQ(tuner->tuner().openStrings(), TunerController::openStrings(shell->tuning()));

    // A tuner first opened under a kept tuning shows it at once.
    tuner->close();
    startShell();
    EXPECT_EQ(strings(*openTuner()), (QStringList { "D2", "A2", "D3", "G3", "B3", "E4" }));
}

TEST_F(TunerShell, NothingOpensWithoutAMicrophoneAndTheWindowSaysWhatToChoose)
{
    TunerWindow* tuner = openTuner();
    EXPECT_EQ(log.opened, 0);
    EXPECT_TRUE(tuner->noticeLabel()->isVisible());
    EXPECT_TRUE(tuner->noticeLabel()->text().contains("Practice > Listen"));

    // A MIDI note carries no tuning: the port is not opened for the tuner.
    choose("midi:Keys:keys 20:0");
    EXPECT_EQ(log.opened, 0);
    EXPECT_TRUE(tuner->noticeLabel()->text().contains("needs a microphone"));

    // Choosing a microphone while the tuner is open starts it listening.
    choose("source:nullsink.monitor");
    EXPECT_EQ(log.opened, 1);
    EXPECT_EQ(log.choice.name, "nullsink.monitor");
    EXPECT_FALSE(tuner->noticeLabel()->isVisible());

    // Turned off from the menu, or gone: closed, and the window says so.
    choose("off");
    EXPECT_EQ(log.closed, 1);
    EXPECT_TRUE(tuner->noticeLabel()->isVisible());
    choose("source:mic.front");
    ASSERT_EQ(log.opened, 2);
    log.events.gone("unplugged");
    QCoreApplication::processEvents();
    EXPECT_EQ(log.closed, 2);
    EXPECT_TRUE(tuner->noticeLabel()->text().contains("Practice > Listen"));
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(TunerShell, ClosingTheTunerClosesTheSourceUnlessASessionListens)
{
    choose("source:mic.front");
    TunerWindow* tuner = openTuner();
    ASSERT_EQ(log.opened, 1);
    tuner->close();
    EXPECT_EQ(log.closed, 1);

    // With a session running the same stream serves both, and outlives
    // whichever of them ends first.
    openTuner();
    startExercise("practiceFindOnString");
    EXPECT_EQ(log.opened, 2);
    tuner->close();
    EXPECT_EQ(log.closed, 1) << "the session still listens";
    openTuner();
    action("practiceStop")->trigger();
    EXPECT_EQ(log.closed, 1) << "the tuner still listens";
    tuner->close();
    EXPECT_EQ(log.closed, 2);
}

TEST_F(TunerShell, QuitClosesTheTunerAndStopsListeningAtOnce)
{
    choose("source:mic.front");
    TunerWindow* tuner = openTuner();
    ASSERT_EQ(log.opened, 1);
    shell->quit();
    EXPECT_EQ(log.closed, 1);
    EXPECT_FALSE(tuner->isVisible());
    action("practiceTuner")->trigger();
    EXPECT_FALSE(tuner->isVisible()) << "nothing opens after Quit";
    EXPECT_EQ(log.opened, 1);
}

} // namespace
} // namespace fretlark::test
