// SPDX-License-Identifier: GPL-3.0-or-later
// Listening on the main window: the Listen menu, the kept choice, played notes
// answering practice, the meter, the program's own sound, a source that goes,
// and Quit. The sound server and the MIDI system are replaced by sources the
// test drives; tests/listen/sources checks the real ones.
#include "listen/ListeningShell.h"
#include "practice/AnswerRecord.h"
#include "practice/store/AnswerStore.h"

#include <QProgressBar>

namespace fretlark::test {
namespace {

TEST_F(Listening, NothingListensUntilChosenAndThenOnlyWhileASessionRuns)
{
    EXPECT_EQ(captions(),
        (QStringList { "* &Off", "Microphone", "Front Microphone", "Monitor of Null Output",
            "MIDI input", "Keys:keys 20:0" }));
    startExercise("practiceFindOnString");
    EXPECT_EQ(log.opened, 0);
    EXPECT_FALSE(bar().levelMeter()->isVisible());
    action("practiceStop")->trigger();

    choose("source:mic.front");
    EXPECT_EQ(log.opened, 0) << "no session runs";
    EXPECT_EQ(kept(), "source:mic.front");
    EXPECT_TRUE(captions().contains("* Front Microphone"));

    startExercise("practiceFindOnString");
    EXPECT_EQ(log.opened, 1);
    EXPECT_EQ(log.choice, (ListenChoice { Kind::Microphone, "mic.front" }));
    EXPECT_TRUE(bar().levelMeter()->isVisible());
    EXPECT_TRUE(bar().answerLabel()->text().contains("or play it"));
    // Another exercise started over the running one keeps the same stream.
    startExercise("practiceReadTheStave");
    EXPECT_EQ(log.opened, 1);
    action("practiceStop")->trigger();
    EXPECT_EQ(log.closed, 1);

    // Kept for the next start, and opened again only with a session.
    startShell();
    EXPECT_TRUE(captions().contains("* Front Microphone"));
    EXPECT_EQ(log.opened, 1);
    startExercise("practiceByEar");
    EXPECT_EQ(log.opened, 2);
}

TEST_F(Listening, APlayedNoteAnswersAndTheOctaveIsChecked)
{
    choose("midi:Keys:keys 20:0");
    startExercise("practiceFindOnString");
    ASSERT_EQ(log.opened, 1);
    play(question().rightPlaces.front().midiNote() + 12 * 3); // far above the neck
    EXPECT_EQ(verdict(), "Right note, 3 octaves too high");
    EXPECT_EQ(status().right, 0);
    EXPECT_EQ(status().answered, 1);
    ring("pause");

    const Question asked = question();
    play(asked.rightPlaces.back().midiNote());
    EXPECT_EQ(verdict(), QString::fromStdString("Right: " + asked.name.text()));
    EXPECT_EQ(status().right, 1);
    EXPECT_EQ(phase(), PracticeController::Phase::Pausing);
    // A note played in the pause answers nothing.
    play(asked.rightPlaces.back().midiNote() + 1);
    EXPECT_EQ(status().answered, 2);

    // Played answers are kept like clicked ones, the octave error as wrong.
    AnswerStore* store = practice().answers().store();
    ASSERT_NE(store, nullptr);
    const auto kept
        = store->history(kStandardTuningName, Exercise::FindTheNote, FindMode::OnString);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FALSE(kept[0].right);
    EXPECT_TRUE(kept[1].right);
    EXPECT_EQ(kept[1].questionKey, questionKey(asked));
    EXPECT_EQ(kept[1].given, asked.name.text());
    EXPECT_FALSE(kept[1].givenPlace);

    // The name exercises are typed; a played note leaves them alone.
    startExercise("practiceNameTheNote");
    play(question().midiNote());
    EXPECT_EQ(status().answered, 0);
    EXPECT_EQ(verdict(), "");
}

TEST_F(Listening, TheMeterShowsTheLevelAndTheNoteHeard)
{
    choose("source:mic.front");
    startExercise("practiceByEar");
    log.events.reading(PitchReading { -20.0f, 220.0, 57, 3.4 });
    log.events.reading(PitchReading { -30.0f, 110.0, 45, -12.0 }); // only the latest shows
    QCoreApplication::processEvents();
    EXPECT_EQ(bar().levelMeter()->value(), 30);
    EXPECT_EQ(bar().heardLabel()->text(), "A3 -12 cents"); // written an octave up
    // One that comes sooner than the meter is redrawn shows a moment later.
    log.events.reading(PitchReading { -70.0f, std::nullopt, std::nullopt, 0 });
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar().levelMeter()->value() == 0; }, 1000));
    EXPECT_EQ(bar().heardLabel()->text(), "");
}

TEST_F(Listening, AMicrophoneIgnoresTheProgramsOwnNotesAMidiPortNeedNot)
{
    choose("source:mic.front");
    startExercise("practiceByEar"); // sounds the question's note
    EXPECT_EQ(log.ignores.front(), ListenController::kOwnNoteMs);
    log.ignores.clear();
    ring("note end");
    EXPECT_EQ(log.ignores, (std::vector<int> { ListenController::kOwnReleaseMs }));
    log.ignores.clear();
    hover(question().place.keyIndex());
    EXPECT_FALSE(log.ignores.empty()) << "a hovered key sounds too";

    choose("midi:Keys:keys 20:0");
    log.ignores.clear();
    press(Qt::Key_Space); // plays the note again
    EXPECT_TRUE(log.ignores.empty());
}

TEST_F(Listening, ASourceThatGoesTurnsListeningOffWithOneNotice)
{
    choose("source:mic.front");
    startExercise("practiceFindOnString");
    log.events.gone("unplugged");
    log.events.gone("unplugged");
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("\"mic.front\""), std::string::npos);
    EXPECT_NE(boxes.boxes[0].text.find("unplugged"), std::string::npos);
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(kept(), "off");
    EXPECT_TRUE(captions().contains("* &Off"));
    EXPECT_FALSE(bar().levelMeter()->isVisible());

    // One that cannot be opened falls back the same way.
    refuse = true;
    choose("midi:Keys:keys 20:0");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_NE(boxes.boxes[1].text.find("refused"), std::string::npos);
    EXPECT_EQ(kept(), "off");
}

TEST_F(Listening, AnUnpluggedKeyboardIsNoticedAndTheServersWordIsPassedOn)
{
    choose("source:mic.front");
    startExercise("practiceFindOnString");
    // The sound server went away: said once, and listening stays chosen,
    // since the source comes back with the server.
    log.events.notice("The sound server went away");
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The sound server went away");
    EXPECT_EQ(kept(), "source:mic.front");
    EXPECT_EQ(log.closed, 0);

    // A MIDI port cannot say it has gone; it is looked for now and then.
    choose("midi:Keys:keys 20:0");
    log.there = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return boxes.boxes.size() == 2; }, ListenController::kPortCheckMs + 1000));
    EXPECT_NE(boxes.boxes[1].text.find("\"Keys:keys 20:0\""), std::string::npos);
    EXPECT_EQ(kept(), "off");
    EXPECT_EQ(log.closed, 2);
}

TEST_F(Listening, QuitStopsListeningAtOnce)
{
    choose("source:mic.front");
    startExercise("practiceFindOnString");
    ASSERT_EQ(log.closed, 0);
    shell->quit();
    EXPECT_EQ(log.closed, 1);
}

} // namespace
} // namespace fretlark::test
