// SPDX-License-Identifier: GPL-3.0-or-later
// A hover through the real window: what it shows and what it sends.
#include "ShellFixture.h"

#include "app/design/MainWindowLayout.h"
#include "app/qt/QtEventPump.h"
#include "app/widgets/ClickableLabel.h"
#include "app/widgets/LineShape.h"
#include "app/widgets/PictureBox.h"
#include "app/window/FretboardScreen.h"
#include "app/window/TwipGeometry.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/StaveTable.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <chrono>

namespace fretlark::test {
namespace {

// The fixture's `service` records the MIDI messages sent, and `pump` records the sleeps and event
// passes of the hover sequence.
class HoverDisplay : public ShellFixture {
protected:
    // Through the window system's pointer path; the point changes every time,
    // as a moving pointer's does.
    void hover(int index) { QTest::mouseMove(key(index), QPoint(4 + (moves_++ % 3), 5)); }

    // Together with hover, this counter makes each hover land on a point different from the last
    // one.
    int moves_ = 0;

    // tabText gives one token per tab label: its text, or "-" when it is empty, with "*" added
    // when the label fills its background. For example, "- - - 0* - -" means the fourth label
    // shows 0 and is filled.
    QString tabText() const
    {
        QStringList parts;
        for (QLabel* label : shell->window()->tabLabels())
            parts << (label->text().isEmpty() ? QStringLiteral("-") : label->text())
                    + (label->autoFillBackground() ? QStringLiteral("*") : QString());
        return parts.join(' ');
    }
};

// For each case the test names the hovered key, the note it sends and its companion key.
TEST_F(HoverDisplay, OneKeyOfEachRangeSendsItsSequenceAndLeavesOnlyItselfDown)
{
    struct Case {
        int index, note, companion;
    };
    for (const Case c : { Case { 26, 64, -1 }, Case { 107, 45, 7 }, Case { 212, 50, 12 } }) {
        // Both records are cleared so that each case sees only what its own hover produced.
        service.clear();
        pump.sleeps.clear();
        std::set<int> downDuringStrike;
        // The first event pass during the strike takes a snapshot of the keys that are down at
        // that moment.
        pump.onProcess = [&] {
            if (downDuringStrike.empty())
                downDuringStrike = pressedKeys();
        };
        hover(c.index);
        // The expected sequence is a note-on for the key's note at velocity 127, then note 37
        // switched on and off again with velocity 0, then the full silence.
        std::vector<Message> expected { { 0x90, c.note, 127 }, { 0x90, 37, 127 }, { 0x90, 37, 0 } };
        const auto silence = allNotesOff();
        expected.insert(expected.end(), silence.begin(), silence.end());
        EXPECT_EQ(service.messages(), expected) << c.index;
        // The three sleeps are two zero-length ones around the strike, then the 800 ms hold before
        // the silence.
        EXPECT_EQ(pump.sleeps, (std::vector<int> { 0, 0, 800 })) << c.index;
        // Mid-strike only key 0 and the hovered key are down; the companion is not down even
        // though the case lists one.
        EXPECT_EQ(downDuringStrike, (std::set<int> { 0, c.index }))
            << "key 0 struck, companion already up";
        EXPECT_EQ(pressedKeys(), std::set<int> { c.index }) << c.index;
    }
}

TEST_F(HoverDisplay, AfterTheHelpLabelIsClickedNoStrikeAndNoEventPass)
{
    // After a click on the help label, a hover sends only its own note-on and the silence, with no
    // event pass and only the 800 ms sleep.
    QTest::mouseClick(window().help(), Qt::LeftButton);
    hover(38);
    std::vector<Message> expected { { 0x90, 76, 127 } };
    const auto silence = allNotesOff();
    expected.insert(expected.end(), silence.begin(), silence.end());
    EXPECT_EQ(service.messages(), expected);
    EXPECT_EQ(pump.processCount, 0);
    EXPECT_EQ(pump.sleeps, std::vector<int> { 800 });
}

// Every row of the note table, in both spellings, as the real controls show it.
TEST_F(HoverDisplay, EveryPitchInBothSpellingsWritesTheStaveControls)
{
    // showNote is called directly on a FretboardScreen over the window, so every key can be drawn
    // without sending any MIDI.
    FretboardScreen screen(window());
    for (bool sharps : { true, false }) {
        (sharps ? window().sharps() : window().flats())->setChecked(true);
        for (const FretKey& key : fretKeys()) {
            // Keys on string 0 are skipped.
            if (key.string == 0)
                continue;
            const StaveRow* row = staveRow(pitchNumber(key.index), sharps);
            ASSERT_NE(row, nullptr);
            // A row with no accidentalTop must leave the accidental where it already was, so its
            // position is noted before each showNote.
            const int accidentalTopBefore = window().staveAccidental()->y();
            screen.showNote(key.index);
            const std::string where = std::to_string(key.index) + (sharps ? " sharps" : " flats");
            EXPECT_EQ(window().noteLetter()->text().toStdString(), row->letter) << where;
            EXPECT_EQ(window().staveAccidental()->text().toStdString(), row->accidental) << where;
            // The head keeps the crotchet shape's rectangle from the layout and takes only its top
            // from the row; both are in twips and converted to pixels for the comparison.
            TwipRect head = layout::kShapeCrotchet.rect;
            head.top = row->headTop;
            EXPECT_EQ(window().crotchetHead()->geometry(), toPixels(head)) << where;
            EXPECT_TRUE(window().crotchetHead()->isVisibleTo(&window())) << where;
            const TwipLine stem { layout::kLineCrotchetX, row->stemY1, layout::kLineCrotchetX,
                row->stemY2 };
            EXPECT_EQ(window().crotchetStem()->line(), toPixels(stem)) << where;
            EXPECT_EQ(window().crotchetStem()->lineWidth(), stave::kStemWidthPixels);
            EXPECT_EQ(window().staveAccidental()->y(),
                row->accidentalTop ? twipsToPixels(*row->accidentalTop) : accidentalTopBefore)
                << where;
            EXPECT_EQ(window().aboveStaveMask()->y(), twipsToPixels(row->aboveMaskTop)) << where;
            EXPECT_EQ(window().belowStaveMask()->y(), twipsToPixels(row->belowMaskTop)) << where;
        }
    }
}

// Switching to flats does not redraw the display; only the next hover spells key 4 as Gb instead
// of F#.
TEST_F(HoverDisplay, SpellingIsReadAtTheNextHover)
{
    hover(4);
    EXPECT_EQ(window().noteLetter()->text(), "F#");
    EXPECT_EQ(window().staveAccidental()->text(), "#");
    QTest::mouseClick(window().flats(), Qt::LeftButton);
    ASSERT_TRUE(window().flats()->isChecked());
    EXPECT_EQ(window().noteLetter()->text(), "F#") << "changing the spelling redraws nothing";
    // The record is cleared so that the next hover can be shown to have run by the messages it
    // sends.
    service.clear();
    hover(4);
    EXPECT_FALSE(service.messages().empty()) << "the second hover ran";
    EXPECT_EQ(window().noteLetter()->text(), "Gb");
    EXPECT_EQ(window().staveAccidental()->text(), "b");
}

// Keys 107, 110 and 122 leave the help text unchanged, while keys 7 and 10 replace it with the A
// lesson and the C major lesson.
TEST_F(HoverDisplay, HelpLessonsOnlyFromKeysBelowOneHundred)
{
    const QString initial = window().help()->text();
    hover(107); // an A, but not below 100
    EXPECT_EQ(window().help()->text(), initial);
    hover(7);
    EXPECT_TRUE(window().help()->text().startsWith("If you start on A"));
    hover(10);
    const QString cMajor = window().help()->text();
    EXPECT_TRUE(cMajor.startsWith("The note of C has a Major scale"));
    hover(110);
    hover(122);
    EXPECT_EQ(window().help()->text(), cMajor);
}

TEST_F(HoverDisplay, TabNamesTheHoveredKeysOwnStringAndFret)
{
    // Before any hover all six tab labels are empty, and after each hover only the hovered key's
    // label is filled.
    EXPECT_EQ(tabText(), "- - - - - -");
    hover(12);
    EXPECT_EQ(tabText(), "- - - 0* - -");
    hover(112);
    EXPECT_EQ(tabText(), "- - - - 5* -");
    hover(212);
    EXPECT_EQ(tabText(), "- - - - - 10*");
    hover(38);
    EXPECT_EQ(tabText(), "12* - - - - -");
}

// The stave as it is painted: the head's centre on the row where the note is
// written, and exactly the ledger lines it needs.
TEST_F(HoverDisplay, RenderedStaveForTheLowestAndHighestKeys)
{
    // Each case gives the key, the expected mean row of the head's blue pixels, and which ledger
    // lines should be drawn.
    struct Case {
        int index;
        double headCentreRow;
        bool ledgersAbove, ledgersBelow;
    };
    // Key 2, the lowest, sits low on the picture with ledger lines below the stave; key 38, the
    // highest, sits near the top with ledger lines above.
    for (const Case c : { Case { 2, 209.5, false, true }, Case { 38, 57.5, true, false } }) {
        hover(c.index);
        const QImage image = window().stavePicture()->grab().toImage();
        // A pixel counts as head only if it is strongly blue, with low red and green.
        const auto isHead = [&](int x, int y) {
            const QColor p = image.pixelColor(x, y);
            return p.blue() > 150 && p.red() < 80 && p.green() < 80;
        };
        // Centre of the head: the blue pixels left of the stem.
        double sumY = 0;
        // Columns 120 to 132 are searched, and more than 50 blue pixels are required, so the mean
        // cannot rest on a few stray pixels.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 120; x < 133; ++x)
                if (isHead(x, y)) {
                    sumY += y;
                    ++count;
                }
        ASSERT_GT(count, 50) << c.index;
        // The mean row must be within one pixel of the expected one.
        EXPECT_NEAR(sumY / count, c.headCentreRow, 1.0) << c.index;

        const auto black = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
        // In column 138 each ledger row must be black exactly when that set of ledger lines is
        // expected.
        for (int top : stave::kLedgerLinesAbove) {
            const int row = twipsToPixels(top);
            EXPECT_EQ(black(138, row), c.ledgersAbove) << c.index << " ledger row " << row;
        }
        for (int top : stave::kLedgerLinesBelow) {
            const int row = twipsToPixels(top);
            EXPECT_EQ(black(138, row), c.ledgersBelow) << c.index << " ledger row " << row;
        }
        EXPECT_TRUE(black(180, 101)) << "the stave itself is never masked";
    }
}

// With the real sleep the note sounds for the whole hold before the silence.
TEST(HoverRealTime, NoteHoldsAtLeast800MsBeforeAllNotesOff)
{
    using Clock = std::chrono::steady_clock;
    // TimedService timestamps every short message before passing it on to the recording service.
    struct TimedService : RecordingMidiService {
        std::vector<std::pair<std::uint32_t, Clock::time_point>> stamps;
        MidiResult sendShortMsg(MidiHandle handle, std::uint32_t message) override
        {
            stamps.emplace_back(message, Clock::now());
            return RecordingMidiService::sendShortMsg(handle, message);
        }
    } service;
    RecordingMessageBox boxes;
    QtEventPump pump;
    QTemporaryDir folder;
    parkPointer();
    // This shell uses the real QtEventPump, so the 800 ms hold is a real sleep rather than a
    // recorded one.
    AppShell shell({ service, boxes, pump, [] {}, folder.path() });
    shell.start();
    // Messages sent during start are dropped, so the first stamp belongs to the hover.
    service.stamps.clear();
    QTest::mouseMove(shell.window()->key(26), QPoint(5, 5));
    ASSERT_GE(service.stamps.size(), 2u);
    // A short message is packed low byte first: status 0x90, note 0x40 (64), then velocity 0x7F
    // (127).
    EXPECT_EQ(service.stamps.front().first, 0x007F4090u); // note 64 on
    const auto firstSilence = std::find_if(service.stamps.begin(), service.stamps.end(),
        [](const auto& s) { return s.first == 0x000078B0u; });
    ASSERT_NE(firstSilence, service.stamps.end());
    // At least 800 ms must pass from the note-on to that first silence message.
    EXPECT_GE(firstSilence->second - service.stamps.front().second, std::chrono::milliseconds(800));
}

TEST_F(HoverDisplay, EnteringAKeyIsAMoveOntoIt)
{
    // Coming back from outside the window onto the very pixel the pointer left
    // from brings the key an entry and no move of its own.
    FretKeyButton* k = key(26);
    // Each move event below targets the key directly, at a point given in the key's own
    // coordinates.
    const QPoint at(5, 5);
    const Message note64 { 0x90, 64, 127 };
    const auto notesOn = [&] {
        const auto sent = service.messages();
        return std::count(sent.begin(), sent.end(), note64);
    };
    // The entry event carries the same point in three coordinate spaces: the key's own, the
    // window's and the screen's.
    QEnterEvent enter(at, k->mapTo(k->window(), at), k->mapToGlobal(at));
    QApplication::sendEvent(k, &enter);
    // The entry alone plays note 64 once and leaves key 26 down.
    EXPECT_EQ(notesOn(), 1);
    EXPECT_EQ(pressedKeys(), std::set<int> { 26 });

    // The move that comes along with an entry is the entry itself; the next
    // one is a move of its own, and plays again.
    const auto move = [&](QPoint p) {
        // The move event is sent straight to the key, with no buttons or modifiers held.
        QMouseEvent event(QEvent::MouseMove, p, k->mapTo(k->window(), p), k->mapToGlobal(p),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(k, &event);
    };
    // A move to the entry point is absorbed and adds no note. A move to a new point plays, and a
    // further move to that same point plays again, so only the move that matches the entry is
    // skipped.
    move(at);
    EXPECT_EQ(notesOn(), 1);
    move(at + QPoint(1, 0));
    EXPECT_EQ(notesOn(), 2);
    move(at + QPoint(1, 0));
    EXPECT_EQ(notesOn(), 3) << "every further move plays";
}

} // namespace
} // namespace fretlark::test
