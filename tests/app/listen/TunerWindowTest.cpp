// SPDX-License-Identifier: GPL-3.0-or-later
// The tuner window offscreen, fed readings as the detector gives them.
#include "app/listen/TunerWindow.h"

#include "app/listen/CentsMeter.h"
#include "listen/PitchMath.h"

#include <QLabel>
#include <QMetaObject>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace fretlark {
namespace {

// Builds a reading from a fractional MIDI note: the note is rounded to the nearest whole one and
// the remainder becomes cents. For example, 45.25 gives note 45 and +25 cents, and 63.6 rounds to
// 64 and gives (63.6 - 64) × 100 = -40 cents.
PitchReading heard(double midi)
{
    PitchReading r;
    r.levelDb = -25;
    r.frequency = frequencyOf(midi);
    r.midiNote = int(std::lround(midi));
    r.cents = (midi - *r.midiNote) * 100;
    return r;
}

// Returns the indices of the string labels whose "nearest" property is set, so a test can check
// exactly which strings are highlighted. An empty result means none is marked.
std::vector<int> nearestMarked(const TunerWindow& window)
{
    std::vector<int> marked;
    for (int i = 0; i < 6; ++i)
        if (window.stringLabel(i)->property("nearest").toBool())
            marked.push_back(i);
    return marked;
}

TEST(TunerWindow, ShowsTheSixOpenStringsAndNoNeedleBeforeAnythingIsHeard)
{
    TunerWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const char* names[] = { "E2", "A2", "D3", "G3", "B3", "E4" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(window.stringLabel(i)->text(), names[i]);
    // Label 0 is named for the sixth string, so the labels run from the lowest string up.
    EXPECT_EQ(window.stringLabel(0)->objectName(), "tunerString6");
    EXPECT_TRUE(nearestMarked(window).empty());
    EXPECT_FALSE(window.meter()->cents());
    EXPECT_EQ(window.centsLabel()->text(), "Play a string");
}

TEST(TunerWindow, ShowsTheNoteTheNeedleAndTheNearestString)
{
    TunerWindow window;
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The needle's position before any reading is taken as the centre, and later positions are
    // compared against it to tell sharp from flat.
    const int middle = window.meter()->needleX();

    window.showReading(heard(45.25)); // A2, 25 cents sharp
    EXPECT_EQ(window.noteLabel()->text(), "A2");
    EXPECT_EQ(window.centsLabel()->text(), "25 cents sharp (111.6 Hz)");
    EXPECT_EQ(nearestMarked(window), std::vector<int> { 1 });
    EXPECT_TRUE(window.stringLabel(1)->font().bold());
    EXPECT_GT(window.meter()->needleX(), middle);

    TunerWindow flat;
    flat.resize(400, 200);
    flat.show();
    // 63.6 rounds up to note 64 (E4), leaving -40 cents, which the label shows as 40 cents flat.
    flat.showReading(heard(63.6)); // E4 40 cents flat
    EXPECT_EQ(flat.noteLabel()->text(), "E4");
    EXPECT_EQ(flat.centsLabel()->text(), "40 cents flat (322.1 Hz)");
    EXPECT_EQ(nearestMarked(flat), std::vector<int> { 5 });
    EXPECT_LT(flat.meter()->needleX(), middle);

    TunerWindow inTune;
    // 55.02 is G3 only 2 cents sharp, which the window reports as in tune.
    inTune.showReading(heard(55.02));
    EXPECT_EQ(inTune.noteLabel()->text(), "G3");
    EXPECT_TRUE(inTune.centsLabel()->text().startsWith("In tune"));
    EXPECT_EQ(nearestMarked(inTune), std::vector<int> { 3 });
}

TEST(TunerWindow, NamesSharpsAndTheSoundingOctave)
{
    // The pitch as it sounds: the low E string is E2, not the written E3.
    EXPECT_EQ(TunerWindow::soundingName(40), "E2");
    EXPECT_EQ(TunerWindow::soundingName(35), "B1");
    EXPECT_EQ(TunerWindow::soundingName(61), "C#4");
    EXPECT_EQ(TunerWindow::soundingName(60), "C4");
}

TEST(TunerWindow, AnotherTuningRelabelsAndRemarksTheStrings)
{
    TunerWindow window;
    window.showReading(heard(38.0));
    // In standard tuning D2 lies nearest the low E string. After the retune, the held reading is
    // measured again against the new open D2, so it shows about 0 cents off that string.
    EXPECT_EQ(nearestMarked(window), std::vector<int> { 0 });
    window.setOpenStrings({ 38, 45, 50, 55, 59, 64 }); // drop D
    EXPECT_EQ(window.stringLabel(0)->text(), "D2");
    EXPECT_EQ(window.noteLabel()->text(), "D2");
    EXPECT_NEAR(window.tuner().view().stringCents, 0, 0.01);
}

TEST(TunerWindow, TakesReadingsFromAnotherThreadThroughAQueuedCall)
{
    TunerWindow window;
    const PitchReading reading = heard(50.0);
    // A queued call runs only when the event loop next turns, so the label has not changed until
    // qWait lets it spin.
    QMetaObject::invokeMethod(
        &window, "showReading", Qt::QueuedConnection, Q_ARG(fretlark::PitchReading, reading));
    EXPECT_EQ(window.noteLabel()->text(), QStringLiteral("–")); // not yet
    QTest::qWait(10);
    EXPECT_EQ(window.noteLabel()->text(), "D3");
}

TEST(TunerWindow, ClearsAfterTheSoundStops)
{
    TunerWindow window;
    window.showReading(heard(59.0));
    PitchReading quiet;
    // Sends one quiet reading more than the hold count, which is enough for the held note to be
    // dropped.
    for (int i = 0; i <= Tuner::kHoldReadings; ++i)
        window.showReading(quiet);
    EXPECT_EQ(window.noteLabel()->text(), QStringLiteral("–"));
    EXPECT_TRUE(nearestMarked(window).empty());
    EXPECT_FALSE(window.meter()->cents());
}

} // namespace
} // namespace fretlark
