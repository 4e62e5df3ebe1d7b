// SPDX-License-Identifier: GPL-3.0-or-later
// Practice through the real window: the menu starts a session, the question
// shows on the keys, the displays or the bar, and answers by keyboard and by
// pointer get their verdicts, marks, status and, at the end, the summary.
#include "PracticeShell.h"

#include "app/practice/KeyMarks.h"
#include "app/practice/PracticeMenu.h"
#include "app/practice/PracticeWords.h"
#include "app/widgets/ClickableLabel.h"
#include "fretboard/AccessibleText.h"
#include "fretboard/LetterKeys.h"
#include "fretboard/StaveTable.h"
#include "fretboard/TabLayout.h"
#include "practice/PracticeText.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace fretlark::test {
namespace {

using Phase = PracticeController::Phase;

// Adds readers of the window's note letter and tab to the practice shell, plus keys and letters
// that are sure not to answer the question.
class PracticeWindow : public PracticeShell {
protected:
    // The six tab cells joined by spaces, with a blank cell as "-", so an empty tab reads "- - - -
    // - -".
    QString tabText()
    {
        QStringList cells;
        for (QLabel* label : window().tabLabels())
            cells << (label->text().isEmpty() ? QStringLiteral("-") : label->text());
        return cells.join(' ');
    }
    // The same form, built from the captions a hover of the given key would put on the tab, so the
    // displays can be compared against that key.
    static QString tabTextOf(int index)
    {
        QStringList cells;
        const auto captions = tabCaptions(index);
        for (const std::string& caption : *captions)
            cells << (caption.empty() ? QStringLiteral("-") : QString::fromStdString(caption));
        return cells.join(' ');
    }
    QString letter() { return window().noteLetter()->text(); }
    // The note letter a hover of this key shows, in the window's spelling.
    QString letterOf(int index)
    {
        return QString::fromUtf8(
            staveRow(pitchNumber(index), window().sharps()->isChecked())->letter.data());
    }
    QString line(const std::string& s) { return QString::fromStdString(s); }
    // A letter whose natural note is not the one asked.
    char wrongLetter()
    {
        for (char c = 'A'; c <= 'G'; ++c)
            if (NoteName { c, Accidental::Natural }.pitchClass() != question().name.pitchClass())
                return c;
        return 'A';
    }
    // A key of another pitch than the question's and away from its marks.
    int otherKey()
    {
        const int wrong = wrongKey();
        EXPECT_FALSE(practice().marks().markOf(wrong).has_value());
        return wrong;
    }
};

// Practice is the fourth of five menus, after Output. Stop is bound to Escape and enabled only
// during a session, so a second Escape while idle changes nothing.
TEST_F(PracticeWindow, MenuComesAfterOutputAndStopWorksOnlyWhilePractising)
{
    const QList<QAction*> items = window().menuBar()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[2]->text(), "&Output");
    EXPECT_EQ(items[3]->text(), "&Practice");
    EXPECT_EQ(items[3]->menu(), practice().menu().menu());
    EXPECT_EQ(items[4]->text(), "&Guitar"); // the tuning and the hand

    QAction* stop = action("practiceStop");
    EXPECT_EQ(stop->text(), "&Stop practice");
    EXPECT_EQ(stop->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(stop->isEnabled());
    startExercise("practiceNameTheNote");
    EXPECT_EQ(phase(), Phase::Asking);
    EXPECT_TRUE(stop->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_EQ(phase(), Phase::Idle);
    EXPECT_FALSE(stop->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_EQ(phase(), Phase::Idle) << "Esc without a session does nothing";
}

// The bar is made at the first session. For both exercises, opening grows the window by the status
// bar's height, at least four lines of the status font, and Escape hides the bar and restores the
// size.
TEST_F(PracticeWindow, TheBarGrowsTheWindowBelowTheDesignAndStopGivesTheSizeBack)
{
    const QSize before = window().size();
    EXPECT_EQ(practice().bar(), nullptr) << "nothing is made before the first session";
    for (const char* exercise : { "practiceNameTheNote", "practiceByEar" }) {
        SCOPED_TRACE(exercise);
        startExercise(exercise);
        QStatusBar* holder = window().statusBar();
        ASSERT_TRUE(bar().isVisibleTo(&window()));
        EXPECT_GE(holder->height(), 4 * bar().statusLabel()->fontMetrics().height());
        // The width stays as it was, and the height grows by the holder only.
        EXPECT_EQ(window().size(), QSize(before.width(), before.height() + holder->height()));
        EXPECT_EQ(window().centralWidget()->size(), MainWindow::designClientSize());
        EXPECT_GE(holder->geometry().top(), window().centralWidget()->geometry().bottom())
            << "nothing of the design is covered";
        for (QLabel* label : { bar().questionLabel(), bar().answerLabel(), bar().verdictLabel(),
                 bar().statusLabel() })
            EXPECT_GE(label->height(), label->fontMetrics().height()) << "a whole line shows";

        press(Qt::Key_Escape);
        EXPECT_FALSE(bar().isVisibleTo(&window()));
        EXPECT_EQ(window().size(), before);
        EXPECT_EQ(window().centralWidget()->size(), MainWindow::designClientSize());
    }
}

// A hover before the session fills the displays. Starting must blank them and give the asked key,
// and only that key, the Asked mark.
TEST_F(PracticeWindow, NameTheNoteMarksItsKeyAndHoversLeaveTheDisplaysAlone)
{
    hover(26); // a note on the displays before the session
    ASSERT_FALSE(letter().isEmpty());
    startExercise("practiceNameTheNote");
    const int asked = question().place.keyIndex();
    EXPECT_EQ(bar().questionLabel()->text(), "Name the note on the marked key");
    EXPECT_EQ(practice().marks().marks(), (std::map<int, KeyMark> { { asked, KeyMark::Asked } }));
    EXPECT_TRUE(letter().isEmpty()) << "the displays start blank";
    EXPECT_EQ(tabText(), "- - - - - -");
    // Until something is typed, the answer line shows the help for name input.
    EXPECT_EQ(bar().answerLabel()->text(), QString::fromLatin1(kNameInputHelp.data()));
    EXPECT_TRUE(bar().letterButton('C')->isVisibleTo(&bar()));

    // The marked key itself: it sounds and goes down, the ring stays and the
    // displays keep the question.
    service.clear();
    // Hovering the asked key sounds it and presses it, but the displays stay blank and its ring
    // still surrounds it.
    hover(asked);
    EXPECT_TRUE(sent({ 0x90, midiNote(pitchNumber(asked)), 127 }));
    EXPECT_EQ(pressedKeys(), std::set<int> { asked });
    EXPECT_TRUE(letter().isEmpty());
    EXPECT_EQ(tabText(), "- - - - - -");
    ASSERT_NE(practice().marks().ring(asked), nullptr);
    EXPECT_TRUE(practice().marks().ring(asked)->isVisible());
    EXPECT_TRUE(practice().marks().ring(asked)->geometry().contains(key(asked)->geometry()));
    EXPECT_EQ(phase(), Phase::Asking) << "a hover answers nothing";
}

// The right and the wrong case each run in a fresh session, so both expect question 1 and a status
// line counting from nothing.
TEST_F(PracticeWindow, NamesTypedRightAndWrong)
{
    struct Case {
        bool right;
    };
    for (const Case c : { Case { true }, Case { false } }) {
        SCOPED_TRACE(c.right ? "right" : "wrong");
        startExercise("practiceNameTheNote"); // a new session each time
        const Question asked = question();
        const std::string name = c.right ? rightName() : wrongName();
        // The answer comes 3250 ms after the question, which the status line shows as 00:03.2.
        now += 3250;
        // Typing is filtered: x is not a note letter, so nothing is kept.
        type("x"); // ignored: not a letter of a note
        EXPECT_EQ(practice().typed(), "");
        type(name.substr(0, 1).c_str());
        EXPECT_EQ(practice().typed(), name.substr(0, 1));
        // The typed letter leads the answer line, followed by four spaces.
        EXPECT_TRUE(bar().answerLabel()->text().startsWith(line(name.substr(0, 1)) + "    "));
        press(Qt::Key_Backspace);
        EXPECT_EQ(practice().typed(), "");
        service.clear();
        // During a naming exercise, letters build the name and neither play nor press keys, unlike
        // the key-answered exercises (see the stave test).
        type(name.c_str());
        EXPECT_TRUE(service.messages().empty()) << "letters typed as a name do not play";
        EXPECT_EQ(pressedKeys(), std::set<int> {});
        press(Qt::Key_Return);

        const int place = asked.place.keyIndex();
        // Return gives the verdict and a pause. The asked key is marked Right even after a wrong
        // name, since it marks where the note is, and the displays show that note.
        EXPECT_EQ(phase(), Phase::Pausing);
        EXPECT_EQ(verdict(),
            c.right ? line("Right: " + asked.name.text())
                    : line("It is " + asked.name.text() + ", not " + name));
        EXPECT_EQ(practice().marks().markOf(place), KeyMark::Right);
        EXPECT_EQ(letter(), letterOf(place)) << "the answer on the displays";
        EXPECT_EQ(tabText(), tabTextOf(place));
        EXPECT_TRUE(sent({ 0x90, asked.midiNote(), 127 })) << "the note sounds";
        // A session has 10 questions by default. A wrong answer leaves 0 right of 1 and resets the
        // streak to 0.
        EXPECT_EQ(bar().statusLabel()->text(),
            c.right ? "Question 1 of 10   Right: 1 of 1   Streak: 1   Time: 00:03.2"
                    : "Question 1 of 10   Right: 0 of 1   Streak: 0   Time: 00:03.2");
        // The pause lasts longer or shorter depending on the verdict, through the controller's two
        // constants.
        EXPECT_EQ(alarms["pause"].interval,
            c.right ? PracticeController::kPauseAfterRightMs
                    : PracticeController::kPauseAfterWrongMs);
        // The note ends on its own, without holding the window.
        EXPECT_EQ(alarms["note end"].interval, 800);
        // The note-end alarm sends the same message with 0 in place of 127. Ringing the pause then
        // asks question 2.
        ring("note end");
        EXPECT_TRUE(sent({ 0x90, asked.midiNote(), 0 }));
        ring("pause");
        EXPECT_EQ(phase(), Phase::Asking);
        EXPECT_EQ(status().questionNumber, 2);
        press(Qt::Key_Escape);
    }
}

// Eight rounds alternate between typing and clicking the other spelling of the asked pitch class.
// A flat name asks for its sharp spelling and any other asks for its flat one; for example, D flat
// is answered as C sharp, and C sharp as D flat.
TEST_F(PracticeWindow, SharpsAndFlatsAreTypedAfterTheLetter)
{
    // Every spelling of the asked pitch class is right, typed or clicked.
    startExercise("practiceNameTheNote");
    int answered = 0;
    for (int round = 0; round < 8; ++round) {
        const NoteName name = question().name;
        const NoteName other = noteName(name.pitchClass(), name.accidental == Accidental::Flat);
        if (round % 2 == 0) {
            typeName(other.text());
        } else {
            // A natural needs no sign button, only its letter.
            if (other.accidental != Accidental::Natural)
                QTest::mouseClick(other.accidental == Accidental::Sharp ? bar().sharpButton()
                                                                        : bar().flatButton(),
                    Qt::LeftButton);
            QTest::mouseClick(bar().letterButton(other.letter), Qt::LeftButton);
        }
        ++answered;
        EXPECT_EQ(verdict(), line("Right: " + name.text())) << other.text();
        EXPECT_EQ(status().right, answered);
        // After each answer both sign buttons are unchecked again.
        EXPECT_FALSE(bar().sharpButton()->isChecked());
        EXPECT_FALSE(bar().flatButton()->isChecked());
        // Space ends the pause at once, without the pause alarm ringing.
        press(Qt::Key_Space); // a key ends the pause sooner
        ASSERT_EQ(phase(), Phase::Asking);
    }
}

// The tab exercise marks no key and shows the asked place on the tab. A hover of an unmarked key
// leaves the tab and the letter alone, and a wrong letter gives an "It is" verdict and a streak of
// 0.
TEST_F(PracticeWindow, ReadTheTabShowsThePlaceOnTheTabThroughHovers)
{
    startExercise("practiceReadTheTab");
    const int place = question().place.keyIndex();
    EXPECT_EQ(bar().questionLabel()->text(), "Name the note on the tab");
    EXPECT_EQ(tabText(), tabTextOf(place));
    EXPECT_TRUE(practice().marks().marks().empty());
    hover(otherKey());
    EXPECT_EQ(tabText(), tabTextOf(place));
    EXPECT_TRUE(letter().isEmpty());
    QTest::mouseClick(bar().letterButton(wrongLetter()), Qt::LeftButton);
    EXPECT_TRUE(verdict().startsWith("It is ")) << verdict().toStdString();
    EXPECT_EQ(status().streak, 0);
}

// The stave exercise shows the crotchet head with its accidental taken from staveRow, and never
// the letter. A hover neither names the note nor moves the head.
TEST_F(PracticeWindow, ReadTheStaveShowsTheNoteWithoutItsLetter)
{
    startExercise("practiceReadTheStave");
    const Question asked = question();
    const StaveRow* row = staveRow(pitchNumber(asked.place.keyIndex()), asked.sharps);
    EXPECT_TRUE(window().crotchetHead()->isVisibleTo(&window()));
    EXPECT_EQ(window().staveAccidental()->text().toStdString(), row->accidental);
    EXPECT_TRUE(letter().isEmpty());
    const QRect head = window().crotchetHead()->geometry();
    hover(otherKey());
    EXPECT_TRUE(letter().isEmpty()) << "a hover does not name the note";
    EXPECT_EQ(window().crotchetHead()->geometry(), head);

    // Letters play as always in the exercises answered by key.
    service.clear();
    // a3 is the MIDI note of the key that the letter A plays. Typing "a" sends that note and its
    // end at once, and answers nothing.
    const int a3 = midiNote(letterKeyIndex('A'));
    type("a");
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, a3, 127 }, { 0x90, a3, 0 } }));
    EXPECT_EQ(phase(), Phase::Asking);

    const int right = rightKey();
    click(right);
    // The verdict spells the pitch in the question's own spelling.
    EXPECT_EQ(verdict(), line("Right: " + pitchText(asked.midiNote(), asked.sharps)));
    EXPECT_EQ(letter(), letterOf(right)) << "the answer shows the usual way";
}

// In each of the four key-answered exercises, a wrong click gives a "That is" verdict, marks the
// clicked key Wrong and every right place Right, and sounds and shows the clicked key. It takes
// the wrong-answer pause and counts 0 right of 1 answered.
TEST_F(PracticeWindow, AWrongKeyIsNamedAndTheRightPlacesMarked)
{
    for (const char* exercise : { "practiceReadTheStave", "practiceByEar", "practiceFindOnString",
             "practiceFindEveryPlace" }) {
        SCOPED_TRACE(exercise);
        startExercise(exercise);
        const Question asked = question();
        const int wrong = otherKey();
        service.clear();
        click(wrong);
        EXPECT_EQ(phase(), Phase::Pausing);
        EXPECT_TRUE(verdict().startsWith("That is ")) << verdict().toStdString();
        // Every right place is added to the expected marks, since a wrong answer shows where all
        // the right places are.
        std::map<int, KeyMark> expected { { wrong, KeyMark::Wrong } };
        for (const Place& place : asked.rightPlaces)
            expected[place.keyIndex()] = KeyMark::Right;
        EXPECT_EQ(practice().marks().marks(), expected);
        EXPECT_TRUE(sent({ 0x90, midiNote(wrong), 127 })) << "the chosen key sounds";
        EXPECT_EQ(letter(), letterOf(wrong)) << "and is shown";
        EXPECT_EQ(key(wrong)->value(), 1);
        EXPECT_EQ(alarms["pause"].interval, PracticeController::kPauseAfterWrongMs);
        EXPECT_EQ(status().right, 0);
        EXPECT_EQ(status().answered, 1);
    }
}

// By ear: starting sends only the note's start and waits on no sleep; the note-end alarm ends it.
// Space replays the note without answering, and the verdict spells the note with sharps.
TEST_F(PracticeWindow, ByEarSoundsTheNoteWithoutHoldingTheWindowAndAgainOnSpace)
{
    pump.sleeps.clear();
    startExercise("practiceByEar");
    const int note = question().midiNote();
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, note, 127 } }));
    EXPECT_TRUE(pump.sleeps.empty()) << "no blocking wait";
    ring("note end");
    EXPECT_EQ(service.messages().back(), (Message { 0x90, note, 0 }));
    service.clear();
    press(Qt::Key_Space);
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0x90, note, 127 } }));
    EXPECT_EQ(phase(), Phase::Asking) << "Space answers nothing";
    const int right = rightKey();
    click(right);
    EXPECT_EQ(verdict(), line("Right: " + pitchText(note, true)));
    EXPECT_EQ(practice().marks().marks(), (std::map<int, KeyMark> { { right, KeyMark::Right } }));
}

// The question line names the note and the string, and its accessible name is the spoken form. The
// letter buttons are hidden, since the answer is a key.
TEST_F(PracticeWindow, FindTheNoteNamesItInTheQuestionLine)
{
    startExercise("practiceFindOnString");
    const Question asked = question();
    EXPECT_EQ(bar().questionLabel()->text(),
        line("Find " + asked.name.text() + " on the " + stringName(asked.string)));
    EXPECT_EQ(bar().questionLabel()->accessibleName(), line(questionSpoken(asked)));
    EXPECT_FALSE(bar().letterButton('A')->isVisibleTo(&bar())) << "answered by key";
    const int right = rightKey();
    // 1500 ms gives 00:01.5 in the status line.
    now += 1500;
    click(right);
    EXPECT_EQ(verdict(), line("Right: " + asked.name.text()));
    EXPECT_EQ(practice().marks().marks(), (std::map<int, KeyMark> { { right, KeyMark::Right } }));
    EXPECT_EQ(letter(), letterOf(right));
    EXPECT_EQ(bar().statusLabel()->text(),
        "Question 1 of 10   Right: 1 of 1   Streak: 1   Time: 00:01.5");
}

// Each place found keeps its Right mark, and the verdict counts "i of n found" while the question
// stays open. Clicking a found place again says so and answers nothing. Only the last place ends
// the question, which counts as one right answer.
TEST_F(PracticeWindow, EveryPlaceKeepsEachFoundPlaceMarkedUntilTheLast)
{
    startExercise("practiceFindEveryPlace");
    const Question asked = question();
    ASSERT_GE(asked.rightPlaces.size(), 2u);
    std::map<int, KeyMark> found;
    for (std::size_t i = 0; i < asked.rightPlaces.size(); ++i) {
        const int k = asked.rightPlaces[i].keyIndex();
        click(k);
        found[k] = KeyMark::Right;
        if (i + 1 < asked.rightPlaces.size()) {
            EXPECT_EQ(phase(), Phase::Asking);
            EXPECT_EQ(practice().marks().marks(), found);
            EXPECT_TRUE(verdict().endsWith(
                QStringLiteral(", %1 of %2 found").arg(i + 1).arg(asked.rightPlaces.size())));
            if (i == 0) {
                click(k); // found before: neither right nor wrong
                EXPECT_EQ(verdict(),
                    QStringLiteral("Already found; 1 of %1 found").arg(asked.rightPlaces.size()));
                EXPECT_EQ(status().answered, 0);
            }
        }
    }
    EXPECT_EQ(phase(), Phase::Pausing);
    EXPECT_EQ(practice().marks().marks(), found);
    EXPECT_EQ(status().right, 1);
}

// Once a question is answered, further clicks in the pause change neither the verdict, the marks,
// the count nor the phase.
TEST_F(PracticeWindow, AQuestionThatIsDoneTakesNoSecondAnswer)
{
    // By key: the engine has the next question already, which a click in the
    // pause must not answer.
    startExercise("practiceFindOnString");
    click(rightKey());
    const QString first = verdict();
    const auto marks = practice().marks().marks();
    click(rightKey());
    click(otherKey());
    EXPECT_EQ(verdict(), first);
    EXPECT_EQ(practice().marks().marks(), marks);
    EXPECT_EQ(status().answered, 1);
    EXPECT_EQ(phase(), Phase::Pausing);

    // By name: neither the buttons nor the keyboard.
    startExercise("practiceNameTheNote");
    typeName(rightName());
    ASSERT_EQ(phase(), Phase::Pausing);
    // A letter button in the pause is ignored as well.
    QTest::mouseClick(bar().letterButton(rightName()[0]), Qt::LeftButton);
    EXPECT_EQ(status().answered, 1);
    EXPECT_EQ(phase(), Phase::Pausing);
    // Any key ends the pause, but the x is not carried into the next answer.
    type("x"); // ends the pause, and is not typed into the next answer
    EXPECT_EQ(phase(), Phase::Asking);
    EXPECT_EQ(practice().typed(), "");
    EXPECT_EQ(status().answered, 1);
}

// pump.onProcess runs while the hover's strike processes pending events, which it does twice here.
// The click delivered both times must answer on the first pass, and the second must add nothing.
TEST_F(PracticeWindow, AClickDuringAHoversStrikeAnswersOnceAndAtOnce)
{
    startExercise("practiceFindOnString");
    const int right = rightKey();
    int clicks = 0;
    std::vector<int> answeredInside;
    // Set just before the hover and cleared after, so that only the hover's event processing
    // brings the clicks.
    pump.onProcess = [&] {
        // Each pass of the strike over pending events brings the click anew.
        ++clicks;
        click(right);
        answeredInside.push_back(status().answered);
    };
    hover(otherKey());
    pump.onProcess = nullptr;
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(answeredInside, (std::vector<int> { 1, 1 }));
    EXPECT_EQ(status().right, 1);
    EXPECT_EQ(phase(), Phase::Pausing);
    EXPECT_EQ(practice().marks().markOf(right), KeyMark::Right);
}

// Ten named answers take 1 to 10 seconds, and questions 2, 5 and 9 are wrong. That gives 7 of 10
// right, a median of (5 + 6) / 2 = 5.5 s and a slowest of 10.0 s. One box comes, only after the
// last question.
TEST_F(PracticeWindow, TenQuestionsEndWithTheirSummaryInTheBarAndOneBox)
{
    startExercise("practiceNameTheNote");
    std::vector<std::string> missed;
    for (int n = 1; n <= 10; ++n) {
        ASSERT_EQ(phase(), Phase::Asking) << n;
        EXPECT_EQ(status().questionNumber, n);
        // The pause alarms ring without moving the clock, so each answer time is exactly n
        // seconds.
        now += n * 1000; // answer times of 1 to 10 seconds
        const bool right = n != 2 && n != 5 && n != 9;
        if (!right) {
            const std::string label = questionLabel(question());
            // A question missed twice is listed once, at its first miss.
            if (std::find(missed.begin(), missed.end(), label) == missed.end())
                missed.push_back(label);
        }
        typeName(right ? rightName() : wrongName());
        EXPECT_TRUE(boxes.boxes.empty()) << n;
        ring("pause");
    }
    EXPECT_EQ(phase(), Phase::Finished);
    std::string missedLine = "Missed: ";
    for (std::size_t i = 0; i < missed.size(); ++i)
        missedLine += (i ? ", " : "") + missed[i];
    const std::string times = "Median answer time: 00:05.5   Slowest: 00:10.0";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Fretlark Synth");
    // The box holds three lines. The bar shows the first in the question line, the times in the
    // verdict and the missed list in the answer line, whose tooltip holds it whole when the line
    // is cut.
    EXPECT_EQ(boxes.boxes[0].text, "Finished: 7 of 10 right\n" + times + "\n" + missedLine);
    EXPECT_EQ(bar().questionLabel()->text(), "Finished: 7 of 10 right");
    EXPECT_EQ(verdict(), line(times));
    const QLabel* answerLine = bar().answerLabel();
    EXPECT_EQ((answerLine->toolTip().isEmpty() ? answerLine->text() : answerLine->toolTip())
                  .toStdString(),
        missedLine);
    EXPECT_TRUE(practice().marks().marks().empty());
    // The clock alarm has stopped. Stop stays enabled to close the summary, and until then hovers
    // use the displays again.
    EXPECT_FALSE(alarms["clock"].running());

    // The summary stays until the bar is closed; the window is then as before.
    EXPECT_TRUE(action("practiceStop")->isEnabled());
    hover(26);
    EXPECT_EQ(letter(), letterOf(26)) << "the displays are free again";
    press(Qt::Key_Escape);
    EXPECT_EQ(window().centralWidget()->size(), MainWindow::designClientSize());
    EXPECT_FALSE(bar().isVisibleTo(&window()));
}

// Length 4 is a three-minute session, so the status line shows no question total and adds the time
// left.
TEST_F(PracticeWindow, StatusLineRunsTheQuestionClockAndATimedSessionsTimeLeft)
{
    action("practiceLength4")->trigger(); // 3 minutes
    startExercise("practiceFindOnString");
    EXPECT_EQ(bar().statusLabel()->text(),
        "Question 1   Right: 0 of 0   Streak: 0   Time: 00:00.0   Left: 03:00");
    // After 61,250 ms the question time reads 01:01.2, and 180 − 61.25 = 118.75 s left reads
    // 01:59.
    now += 61'250;
    ring("clock");
    EXPECT_EQ(bar().statusLabel()->text(),
        "Question 1   Right: 0 of 0   Streak: 0   Time: 01:01.2   Left: 01:59");
    // Answering freezes the question time at 01:01.2 while the left time goes on, 5 s later 113.75
    // s, read as 01:54.
    click(rightKey());
    now += 5000;
    ring("clock");
    EXPECT_EQ(bar().statusLabel()->text(),
        "Question 1   Right: 1 of 1   Streak: 1   Time: 01:01.2   Left: 01:54")
        << "the answered question's time stands while the verdict shows";
    ring("pause");
    // Another 120 s brings the total to 186.25 s, past 180. The clock ring ends the session while
    // question 2 is open, so the summary counts only the one answer.
    now += 120'000; // past the end, in the middle of question 2
    ring("clock");
    EXPECT_EQ(phase(), Phase::Finished);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // 23 characters is the summary's first line together with its newline.
    EXPECT_EQ(boxes.boxes[0].text.substr(0, 23), "Finished: 1 of 1 right\n");
}

// A scope with nothing to ask gives one box with its reason and starts nothing: no bar is made,
// the phase stays idle and Stop stays disabled. The cases are no strings at all, and the first
// string alone at fret 2 with naturals only.
TEST_F(PracticeWindow, AScopeWithAProblemSaysSoInOneBoxAndStartsNothing)
{
    struct Case {
        std::vector<const char*> actions;
        const char* text;
    };
    const Case cases[] = {
        { { "practiceString1", "practiceString2", "practiceString3", "practiceString4",
              "practiceString5", "practiceString6" },
            "Choose at least one string." },
        { { "practiceString2", "practiceString3", "practiceString4", "practiceString5",
              "practiceString6", "practiceLowFret2", "practiceHighFret2", "practiceNaturalsOnly" },
            "These strings and frets hold no natural note: choose more frets or all notes." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Menu choices are saved, so the settings file is removed and the program restarted to
        // give each case the defaults.
        QFile::remove(settingsFile());
        startShell(); // the whole neck again
        for (const char* name : c.actions)
            action(name)->trigger();
        // Only the box from starting the exercise is counted.
        boxes.boxes.clear();
        startExercise("practiceNameTheNote");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(phase(), Phase::Idle);
        EXPECT_EQ(practice().bar(), nullptr);
        EXPECT_FALSE(action("practiceStop")->isEnabled());
    }
}

// Scope and length choices are saved, and a restart on the same file shows them checked: strings 1
// to 5, frets 3 to 7, naturals only, flats and endless length. The first question then lies within
// that scope.
TEST_F(PracticeWindow, ScopeAndLengthAreKeptForTheNextStart)
{
    for (const char* name : { "practiceString6", "practiceLowFret3", "practiceHighFret7",
             "practiceNaturalsOnly", "practiceFlats", "practiceLength6" })
        action(name)->trigger();
    startShell();
    const PracticeSettings& kept = practice().menu().settings();
    EXPECT_EQ(kept.scope.strings, (std::array<bool, 6> { true, true, true, true, true, false }));
    EXPECT_EQ(kept.scope.lowFret, 3);
    EXPECT_EQ(kept.scope.highFret, 7);
    EXPECT_TRUE(kept.scope.naturalsOnly);
    EXPECT_FALSE(kept.scope.sharps);
    EXPECT_EQ(kept.length.kind, SessionLength::Kind::Endless);
    for (const char* name : { "practiceString1", "practiceLowFret3", "practiceHighFret7",
             "practiceNaturalsOnly", "practiceFlats", "practiceLength6" })
        EXPECT_TRUE(action(name)->isChecked()) << name;
    for (const char* name : { "practiceString6", "practiceLowFret0", "practiceSharps" })
        EXPECT_FALSE(action(name)->isChecked()) << name;

    // And the session asks within it.
    startExercise("practiceNameTheNote");
    const Place place = question().place;
    EXPECT_NE(place.string, 6);
    EXPECT_GE(place.fret, 3);
    EXPECT_LE(place.fret, 7);
    EXPECT_TRUE(isNatural(question().name.pitchClass()));
    // An endless session shows its question number with no total after it.
    EXPECT_EQ(bar().statusLabel()->text().left(11), "Question 1 ");
}

// Read through the label's accessibility interface, as a screen reader reads
// it. (The offscreen platform has no accessibility bridge, so the change
// events themselves cannot be watched here.)
TEST_F(PracticeWindow, ScreenReadersHearTheQuestionAndTheVerdict)
{
    // The question label's accessible name is the spoken question, and its description carries the
    // verdict in spoken words. The description is empty until an answer and again on each new
    // question.
    startExercise("practiceNameTheNote");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar().questionLabel());
    ASSERT_NE(iface, nullptr);
    const auto name = [&] { return iface->text(QAccessible::Name).toStdString(); };
    const auto description = [&] { return iface->text(QAccessible::Description).toStdString(); };

    Question asked = question();
    EXPECT_EQ(name(), questionSpoken(asked));
    EXPECT_EQ(description(), "");
    const std::string typed = wrongName();
    typeName(typed);
    EXPECT_EQ(description(),
        "Wrong: it is " + asked.name.spoken() + ", not "
            + noteName((asked.name.pitchClass() + 1) % 12, true).spoken());
    ring("pause");
    asked = question();
    EXPECT_EQ(name(), questionSpoken(asked));
    EXPECT_EQ(description(), "") << "a new question has no verdict yet";
    typeName(rightName());
    EXPECT_EQ(description(), "Right: " + asked.name.spoken());
    // The keys keep their names.
    for (const auto& [index, button] : window().keys())
        EXPECT_EQ(button->accessibleName().toStdString(),
            index == kFocusKey ? "Letters A to G play the notes A3 to G4"
                               : keyAccessibleName(index))
            << index;
}

// Stop clears the marks, hides the crotchet head and stops all three alarms. Hovers then fill the
// displays as before, and a click of a key answers nothing and sends nothing.
TEST_F(PracticeWindow, StopReturnsToPlainHovering)
{
    startExercise("practiceReadTheStave");
    press(Qt::Key_Escape);
    EXPECT_TRUE(practice().marks().marks().empty());
    EXPECT_FALSE(window().crotchetHead()->isVisibleTo(&window())) << "the question is gone";
    for (const char* name : { "pause", "note end", "clock" })
        EXPECT_FALSE(alarms[name].running()) << name;
    hover(26);
    EXPECT_EQ(letter(), letterOf(26));
    EXPECT_EQ(tabText(), tabTextOf(26));
    // Letters play and clicks answer nothing.
    service.clear();
    click(26);
    EXPECT_EQ(phase(), Phase::Idle);
    EXPECT_TRUE(service.messages().empty());
}

// Quitting while a pause waits leaves no alarm running and closes the output service.
TEST_F(PracticeWindow, QuitInAPauseLeavesNothingToRing)
{
    startExercise("practiceByEar");
    click(otherKey());
    ASSERT_EQ(phase(), Phase::Pausing);
    shell->quit();
    for (const char* name : { "pause", "note end", "clock" })
        EXPECT_FALSE(alarms[name].running()) << name;
    EXPECT_FALSE(service.isOpen());
}

} // namespace
} // namespace fretlark::test
