// SPDX-License-Identifier: GPL-3.0-or-later
// Answering by playing: a note heard by the microphone or played on a MIDI
// keyboard, checked to the octave.
#include "NeckFacts.h"
#include "SessionRig.h"
#include "practice/Verdict.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using neck::pitchAt;
using neck::scopeOf;

// Returns the single question of a one-place scope. A pool of any other size is reported as a test
// failure, and the first question is still returned when there are more.
Question onlyQuestion(Exercise exercise, FindMode mode, const Scope& scope)
{
    const auto pool = questionPool(exercise, mode, scope);
    EXPECT_EQ(pool.size(), 1u);
    return pool.front();
}

// F# at the 3rd string's 11th fret, the only place in the scope; the 3rd
// string holds no other F# up to the 12th fret.
constexpr Place kFSharp { 3, 11 };

TEST(PlayedAnswer, IsExactToTheOctave)
{
    // The sounding pitch at that place in semitones. Adding or taking 12 moves it by one octave,
    // and adding or taking 1 moves it by one semitone.
    const int fSharp = pitchAt(kFSharp);
    const Question find
        = onlyQuestion(Exercise::FindTheNote, FindMode::OnString, scopeOf({ 3 }, 11, 11));
    const Question stave
        = onlyQuestion(Exercise::ReadTheStave, FindMode::OnString, scopeOf({ 3 }, 11, 11));
    const Question ear = onlyQuestion(Exercise::ByEar, FindMode::OnString, scopeOf({ 3 }, 11, 11));
    // The question is held by reference to one of the three locals above, so the table must not
    // outlive them. A positive octavesOff means played too high and a negative one too low. The
    // heard places are listed only for a right answer.
    struct Case {
        const Question& question;
        int played;
        Outcome outcome;
        int octavesOff;
        std::vector<Place> heard;
        const char* text;
        const char* spoken;
    };
    // Every wrong answer expects an empty heardPlaces, whatever the exercise.
    const std::vector<Place> none;
    // The same pitch on the 1st and 2nd strings: the microphone cannot tell them apart.
    const std::vector<Place> everyFSharp4 { { 1, 2 }, { 2, 7 }, { 3, 11 } };
    // Octave errors keep a count of their own: fSharp - 24 gives octavesOff -2 and "2 octaves too
    // low". A different pitch class, such as fSharp + 1, gives octavesOff 0 and names the note
    // played instead. The spoken text of the Find question names only the 3rd string's place.
    // Stave and ear questions list every place of the written pitch.
    const Case cases[] = {
        { find, fSharp, Outcome::Right, 0, { kFSharp }, "Right: F#", "Right: F sharp" },
        { find, fSharp + 12, Outcome::Wrong, 1, none, "Right note, an octave too high",
            "Wrong: right note, an octave too high; F sharp is on the 3rd string, 11th fret" },
        { find, fSharp - 12, Outcome::Wrong, -1, none, "Right note, an octave too low",
            "Wrong: right note, an octave too low; F sharp is on the 3rd string, 11th fret" },
        { find, fSharp - 24, Outcome::Wrong, -2, none, "Right note, 2 octaves too low",
            "Wrong: right note, 2 octaves too low; F sharp is on the 3rd string, 11th fret" },
        { find, fSharp + 1, Outcome::Wrong, 0, none, "That is G, not F#",
            "Wrong: that is G; F sharp is on the 3rd string, 11th fret" },
        // The stave and the ear name the written pitch, an octave above the sound.
        { stave, fSharp, Outcome::Right, 0, everyFSharp4, "Right: F#5", "Right: F sharp 5" },
        { ear, fSharp, Outcome::Right, 0, everyFSharp4, "Right: F#5", "Right: F sharp 5" },
        { stave, fSharp + 12, Outcome::Wrong, 1, none, "Right note, an octave too high",
            "Wrong: right note, an octave too high; F sharp 5 is on the 1st string, 2nd fret or "
            "the 2nd string, 7th fret or the 3rd string, 11th fret" },
        { ear, fSharp - 12, Outcome::Wrong, -1, none, "Right note, an octave too low",
            "Wrong: right note, an octave too low; F sharp 5 is on the 1st string, 2nd fret or "
            "the 2nd string, 7th fret or the 3rd string, 11th fret" },
        { ear, fSharp - 1, Outcome::Wrong, 0, none, "That is F5, not F#5",
            "Wrong: that is F 5; F sharp 5 is on the 1st string, 2nd fret or the 2nd string, 7th "
            "fret or the 3rd string, 11th fret" },
    };
    for (const Case& c : cases) {
        // Several cases share one question, so a failure is labelled with the exercise title and
        // the expected text.
        SCOPED_TRACE(std::string(exerciseTitle(c.question.exercise)) + ": " + c.text);
        // The empty list means nothing has been found yet. Each played answer to these questions
        // ends the question, right or wrong.
        const Verdict verdict = judgePitch(c.question, c.played, {});
        EXPECT_EQ(verdict.outcome, c.outcome);
        EXPECT_TRUE(verdict.questionDone);
        EXPECT_EQ(verdict.playedPitch, c.played);
        // A pitch heard or played on a keyboard picks no place on the neck, so no chosen place is
        // reported.
        EXPECT_FALSE(verdict.chosenPlace.has_value());
        EXPECT_EQ(verdict.octavesOff, c.octavesOff);
        EXPECT_EQ(verdict.heardPlaces, c.heard);
        EXPECT_EQ(verdict.text, c.text);
        EXPECT_EQ(verdict.spoken, c.spoken);
    }
}

TEST(PlayedAnswer, FindOnAStringTakesEveryOctaveOfTheStringsPlaces)
{
    // E on the 1st string: open (E4) and at the 12th fret (E5), whatever the
    // frets asked; E3 is heard as an octave too low, E6 as too high.
    const Question q
        = onlyQuestion(Exercise::FindTheNote, FindMode::OnString, scopeOf({ 1 }, 0, 0, true));
    ASSERT_EQ(q.name.text(), "E");
    const int e4 = pitchAt({ 1, 0 });
    // The scope asks only fret 0, yet E5 is taken at the 12th fret. Every octave of the string's
    // places answers.
    EXPECT_EQ(judgePitch(q, e4, {}).heardPlaces, (std::vector<Place> { { 1, 0 } }));
    EXPECT_EQ(judgePitch(q, e4 + 12, {}).heardPlaces, (std::vector<Place> { { 1, 12 } }));
    EXPECT_EQ(judgePitch(q, e4 - 12, {}).octavesOff, -1);
    // octavesOff counts from the nearest of the string's places. E6 is one octave above E5 at the
    // 12th fret, so it is 1, not 2, just as E3 below the open E4 is -1.
    EXPECT_EQ(judgePitch(q, e4 + 24, {}).octavesOff, 1);
}

TEST(PlayedAnswer, EveryPlaceFindsEachPlaceOfThePitchPlayed)
{
    // F# up to the 4th fret: F#4 on the 1st string, F#3 on the 4th, F#2 on the 6th.
    Question q;
    // The EveryPlace pool holds one question per pitch class, so this keeps the F# question. If no
    // F# were found, q would stay default-built and the ASSERT below would catch it.
    for (const Question& each : questionPool(
             Exercise::FindTheNote, FindMode::EveryPlace, scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 4)))
        if (each.name.text() == "F#")
            q = each;
    ASSERT_EQ(q.rightPlaces, (std::vector<Place> { { 1, 2 }, { 4, 4 }, { 6, 2 } }));
    struct Step {
        int played;
        Outcome outcome;
        int found;
        bool done;
        const char* text;
    };
    // Playing F#4 again while {1, 2} is already found gives AlreadyFound and leaves the count at
    // 1. The third distinct place ends the question.
    const Step steps[] = {
        { pitchAt({ 1, 2 }), Outcome::Right, 1, false, "Right: F#, 1 of 3 found" },
        { pitchAt({ 1, 2 }), Outcome::AlreadyFound, 1, false, "Already found; 1 of 3 found" },
        { pitchAt({ 6, 2 }), Outcome::Right, 2, false, "Right: F#, 2 of 3 found" },
        { pitchAt({ 4, 4 }), Outcome::Right, 3, true, "Right: F#, 3 of 3 found" },
    };
    // Found places are kept between plays, as a caller would keep them, and passed back to
    // judgePitch.
    std::vector<Place> found;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        const Verdict verdict = judgePitch(q, step.played, found);
        EXPECT_EQ(verdict.outcome, step.outcome);
        EXPECT_EQ(verdict.found, step.found);
        EXPECT_EQ(verdict.questionDone, step.done);
        EXPECT_EQ(verdict.text, step.text);
        // Only right verdicts add places, so the AlreadyFound step adds no duplicate.
        if (verdict.outcome == Outcome::Right)
            found.insert(found.end(), verdict.heardPlaces.begin(), verdict.heardPlaces.end());
    }

    // F#5 lies above F#4, the highest F# in this scope, so it counts as an octave too high, not as
    // a fourth place.
    const Verdict above = judgePitch(q, pitchAt({ 1, 2 }) + 12, {});
    EXPECT_EQ(above.outcome, Outcome::Wrong);
    EXPECT_EQ(above.text, "Right note, an octave too high");

    // The 1st and 6th strings only: F#4 and F#2 answer, F#3 lies between them.
    Question gap;
    for (const Question& each :
        questionPool(Exercise::FindTheNote, FindMode::EveryPlace, scopeOf({ 1, 6 }, 0, 4)))
        if (each.name.text() == "F#")
            gap = each;
    // F#3 sits between the F#2 and F#4 that answer, so no octave is off. It gets a text of its own
    // saying the place lies outside the chosen strings and frets.
    const Verdict between = judgePitch(gap, pitchAt({ 4, 4 }), {});
    EXPECT_EQ(between.outcome, Outcome::Wrong);
    EXPECT_EQ(between.octavesOff, 0);
    EXPECT_EQ(between.text, "Right note, not in the chosen strings and frets");
}

// An empty subclass, so these tests run under a fixture name of their own while keeping
// SessionRig's start helper.
class PlayedSession : public SessionRig { };

TEST_F(PlayedSession, AnOctaveErrorCountsAsWrong)
{
    PracticeSettings settings;
    settings.exercise = Exercise::ByEar;
    settings.scope = scopeOf({ 3 }, 10, 11);
    settings.length = SessionLength::questionCount(3);
    // The list scripts which questions the chooser picks. Strings 3, frets 10 to 11, give this ear
    // exercise two questions to pick from.
    PracticeSession& session = start(settings, { 0, 1, 0 });
    // The current question's pitch is the one to play.
    const int asked = session.current()->midiNote();

    // An octave off is wrong. It takes no right answer, resets the streak and puts the question
    // among the missed.
    const auto octave = session.answerPitch(asked + 12);
    ASSERT_TRUE(octave.has_value());
    EXPECT_EQ(octave->outcome, Outcome::Wrong);
    EXPECT_EQ(session.status().right, 0);
    EXPECT_EQ(session.status().streak, 0);
    ASSERT_EQ(session.summary().missed.size(), 1u);

    const auto right = session.answerPitch(session.current()->midiNote());
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->outcome, Outcome::Right);
    EXPECT_EQ(session.status().right, 1);
    // Both played answers count as answered, but only the second is right.
    EXPECT_EQ(session.status().answered, 2);
}

TEST_F(PlayedSession, EveryPlaceKeepsThePlacesFoundAndNameExercisesTakeNoNote)
{
    PracticeSettings settings;
    settings.exercise = Exercise::FindTheNote;
    settings.findMode = FindMode::EveryPlace;
    // Open strings, naturals: E sounds on the 1st (E4) and the 6th (E2) string.
    settings.scope = scopeOf({ 1, 2, 3, 4, 5, 6 }, 0, 0, true);
    settings.length = SessionLength::questionCount(5);
    // The script picks the pool's first question, which the next line checks is E.
    PracticeSession& session = start(settings, { 0 });
    ASSERT_EQ(session.current()->name.text(), "E");
    ASSERT_EQ(session.answerPitch(pitchAt({ 6, 0 }))->outcome, Outcome::Right);
    // The first place played is kept as found, and the question stays open.
    EXPECT_EQ(std::vector<Place>(session.found().begin(), session.found().end()),
        (std::vector<Place> { { 6, 0 } }));
    const auto last = session.answerPitch(pitchAt({ 1, 0 }));
    EXPECT_TRUE(last->questionDone);
    // One question answered rightly counts once, however many places it took.
    EXPECT_EQ(session.status().right, 1);

    // The same settings but a naming exercise: its answers are names, so a played pitch is refused
    // and nothing is counted.
    settings.exercise = Exercise::NameTheNote;
    PracticeSession& naming = start(settings);
    EXPECT_FALSE(naming.answerPitch(naming.current()->midiNote()).has_value());
    EXPECT_EQ(naming.status().answered, 0);
}

} // namespace
} // namespace fretlark
