// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeEventPump.h"
#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"
#include "ShellFixture.h"
#include "app/AppShell.h"
#include "app/design/FretKeyDesign.h"
#include "app/design/MainWindowLayout.h"
#include "app/neck/GuitarMenu.h"
#include "app/practice/PracticeController.h"
#include "app/widgets/ClickableLabel.h"
#include "app/widgets/PictureBox.h"
#include "app/window/MainWindow.h"
#include "app/window/TwipGeometry.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "practice/AnswerRecord.h"
#include "practice/PracticeSession.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace fretlark::test {
namespace {

constexpr int kSurfaceWidth = 801; // the client area, in pixels

const Tuning& dropD() { return tuningPresets()[1].tuning; }

// The program as a user starts it, with a settings file that may already
// hold a tuning and a hand.
class GuitarNeck : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString settingsFile = folder.filePath(QStringLiteral("fretlark-synth.conf"));
    RecordingMidiService service;
    RecordingMessageBox boxes;
    FakeEventPump pump;
    std::unique_ptr<AppShell> shell;

    void keep(const QString& tuning, const QString& hand)
    {
        QSettings kept(settingsFile, QSettings::IniFormat);
        kept.setValue(QStringLiteral("neck/tuning"), tuning);
        kept.setValue(QStringLiteral("neck/hand"), hand);
    }

    void start()
    {
        parkPointer();
        AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
        seams.settingsFile = settingsFile;
        shell = std::make_unique<AppShell>(std::move(seams));
        shell->start();
        service.clear();
    }

    MainWindow& window() { return *shell->window(); }
    QWidget* surface() { return window().centralWidget(); }
    QAction* item(const char* name)
    {
        auto* action = window().findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QRect designRect(int index) { return toPixels(fretKeyLook(*findFretKey(index)).rect); }
};

QRect mirrored(const QRect& r)
{
    return QRect(kSurfaceWidth - r.left() - r.width(), r.top(), r.width(), r.height());
}

TEST_F(GuitarNeck, LeftHandedKeysLieMirroredAndAHoverThereSoundsTheKeyInItsTuning)
{
    keep(QStringLiteral("D2 A2 D3 G3 B3 E4"), QStringLiteral("left"));
    start();
    ASSERT_TRUE(window().leftHanded());
    for (const FretKey& key : fretKeys()) {
        if (key.string == 0) {
            // The hidden keys stay under their frame.
            EXPECT_EQ(window().key(key.index)->geometry(), designRect(key.index)) << key.index;
            continue;
        }
        EXPECT_EQ(window().key(key.index)->geometry(), mirrored(designRect(key.index)))
            << key.index;
    }

    // Where the right hand's 6th string open key would be mirrored to, the
    // pointer finds that key, and it sounds D2.
    const QPoint rightHanded = designRect(keyIndexAt(6, 0)).center();
    const QPoint there(kSurfaceWidth - 1 - rightHanded.x(), rightHanded.y());
    EXPECT_EQ(surface()->childAt(there), window().key(keyIndexAt(6, 0)));
    QTest::mouseMove(surface(), there);
    ASSERT_FALSE(service.messages().empty());
    EXPECT_EQ(service.messages().front(), (RecordingMidiService::Message { 0x90, 38, 127 }));
    EXPECT_EQ(window().noteLetter()->text(), "D");

    // The open strings' names stand beside the nut, now on the right.
    QLabel* sixth = window().openStringNames()[5];
    EXPECT_TRUE(sixth->isVisible());
    EXPECT_EQ(sixth->text(), "D");
    EXPECT_GT(sixth->x(), window().key(keyIndexAt(6, 0))->x());
}

TEST_F(GuitarNeck, TheLeftHandedScreenIsTheRightHandedOneMirroredAroundUnmovedDisplays)
{
    start();
    const QImage right = surface()->grab().toImage();
    item("mnulefthanded")->trigger();
    ASSERT_TRUE(window().leftHanded());
    const QImage left = surface()->grab().toImage();
    ASSERT_EQ(left.size(), right.size());

    // In device pixels: the window may be drawn at 1.5 or 2 times the scale.
    const qreal scale = right.devicePixelRatio();
    const auto device = [scale](int logical) { return int(logical * scale); };

    // The displays above the guitar do not move (the body's edge begins below).
    int displayDiffs = 0;
    for (int y = 0; y < device(180); ++y)
        for (int x = 0; x < right.width(); ++x)
            displayDiffs += left.pixel(x, y) != right.pixel(x, y);
    EXPECT_EQ(displayDiffs, 0);

    // The headstock and the body's edge, mirrored: nearly every pixel equal
    // (the keys' letters, which are not mirrored, lie elsewhere). At a
    // fractional scale an edge may fall a device pixel to either side.
    const auto differ = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
            + std::abs(qBlue(a) - qBlue(b))
            > 60;
    };
    const int slack = scale == int(scale) ? 0 : 1;
    const auto mirrorDiffers = [&](int x, int y) {
        const int m = right.width() - 1 - x;
        for (int dx = -slack; dx <= slack; ++dx)
            if (m + dx >= 0 && m + dx < left.width()
                && !differ(right.pixel(x, y), left.pixel(m + dx, y)))
                return false;
        return true;
    };
    int compared = 0;
    int mirroredDiffs = 0;
    int plainDiffs = 0;
    for (int y = device(250); y < device(480); ++y)
        for (int x = 0; x < device(170); ++x) {
            ++compared;
            mirroredDiffs += mirrorDiffers(x, y);
            plainDiffs += differ(right.pixel(x, y), left.pixel(x, y));
        }
    EXPECT_LT(mirroredDiffs, compared / 50) << mirroredDiffs << " of " << compared;
    // ...and not merely because both halves look alike: unmirrored they differ.
    EXPECT_GT(plainDiffs, compared / 5);

    item("mnulefthanded")->trigger();
    EXPECT_FALSE(window().leftHanded());
    EXPECT_EQ(surface()->grab().toImage(), right) << "back to the right hand exactly";
}

TEST_F(GuitarNeck, TheFocusOrderRunsFromTheNutOnEitherSide)
{
    keep(QStringLiteral("E2 A2 D3 G3 B3 E4"), QStringLiteral("left"));
    start();
    // Keys in the focus chain, from the first key on.
    std::vector<int> order;
    QWidget* w = window().key(layout::kFirstKeyInTabOrder);
    for (int n = 0; n < 200 && w; ++n, w = w->nextInFocusChain()) {
        auto* key = qobject_cast<FretKeyButton*>(w);
        if (!key)
            continue;
        const FretKey* design = findFretKey(key->index());
        if (design && design->string != 0
            && std::find(order.begin(), order.end(), key->index()) == order.end())
            order.push_back(key->index());
    }
    ASSERT_EQ(order.size(), std::size_t(kStringCount * kFretCount));
    // Along a string the order walks away from the nut: leftwards on this neck.
    int steps = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const FretKey& a = *findFretKey(order[i - 1]);
        const FretKey& b = *findFretKey(order[i]);
        if (a.string != b.string)
            continue;
        ++steps;
        EXPECT_EQ(b.fret > a.fret, window().key(b.index)->x() < window().key(a.index)->x())
            << a.index << " then " << b.index;
    }
    EXPECT_GT(steps, 40);
    // The nut and the open keys lie on the right.
    EXPECT_GT(window().key(keyIndexAt(1, 0))->x(), window().key(keyIndexAt(1, 12))->x());
}

TEST_F(GuitarNeck, ATuningIsShownOnTheNeckStaveAndNamesAndIsKept)
{
    start();
    for (QLabel* name : window().openStringNames())
        EXPECT_FALSE(name->isVisible()) << "not in standard tuning";
    EXPECT_EQ(window().key(keyIndexAt(6, 0))->text(), "E");

    item("mnutuning2")->trigger(); // DADGAD
    EXPECT_EQ(window().key(keyIndexAt(1, 0))->text(), "D");
    EXPECT_EQ(window().key(keyIndexAt(2, 1))->text(), "+"); // A#/Bb
    EXPECT_EQ(window().key(keyIndexAt(2, 0))->accessibleName(), "2nd string, open, A");
    QStringList names;
    for (QLabel* name : window().openStringNames()) {
        EXPECT_TRUE(name->isVisible());
        names.prepend(name->text());
    }
    EXPECT_EQ(names.join(' '), "D A D G A D");

    // The 6th string's open key: D2, written D3 on a fourth ledger line.
    QTest::mouseMove(window().key(keyIndexAt(6, 0)), QPoint(5, 5));
    EXPECT_EQ(service.messages().front(), (RecordingMidiService::Message { 0x90, 38, 127 }));
    EXPECT_TRUE(window().extraLedgersBelow()[0]->isVisibleTo(window().stavePicture()));
    EXPECT_FALSE(window().extraLedgersBelow()[1]->isVisibleTo(window().stavePicture()));
    EXPECT_EQ(window().stavePicture()->accessibleDescription(),
        "crotchet D 3, 4 ledger lines below the stave");
    // As drawn: the fourth line below in black, no fifth, the head on the fourth.
    const QImage stave = window().stavePicture()->grab().toImage();
    const qreal scale = stave.devicePixelRatio();
    const auto at = [&](int x, int twipsY) {
        return stave.pixelColor(int(x * scale), int((twipsToPixels(twipsY) + 1) * scale));
    };
    EXPECT_LT(at(138, stave::kExtraLedgerLinesBelow[0]).lightness(), 100);
    EXPECT_GT(at(138, stave::kExtraLedgerLinesBelow[1]).lightness(), 200);
    const QColor head = at(127, stave::kExtraLedgerLinesBelow[0]);
    EXPECT_GT(head.blue(), 150);
    EXPECT_LT(head.red(), 80);
    // A letter keeps its pitch: B is B3 wherever the tuning puts it.
    service.clear();
    QTest::keyPress(window().key(kFocusKey), Qt::Key_B);
    QTest::keyRelease(window().key(kFocusKey), Qt::Key_B);
    ASSERT_FALSE(service.messages().empty());
    EXPECT_EQ(service.messages().front(), (RecordingMidiService::Message { 0x90, 59, 127 }));

    EXPECT_EQ(shell->tuning(), tuningPresets()[2].tuning);
    const QSettings kept(settingsFile, QSettings::IniFormat);
    EXPECT_EQ(kept.value(QStringLiteral("neck/tuning")).toString(), "D2 A2 D3 G3 A3 D4");
    EXPECT_EQ(kept.value(QStringLiteral("neck/hand")).toString(), "right");
}

TEST_F(GuitarNeck, UnreadableKeptValuesGiveTheStandardRightHandedNeck)
{
    for (const auto& [tuning, hand] : { std::pair { "A#1 A2 D3 G3 B3 E4", "sideways" },
             std::pair { "rm -rf /", "" }, std::pair { "E2 A2 D3 G3 B3", "1" } }) {
        keep(QString::fromLatin1(tuning), QString::fromLatin1(hand));
        start();
        EXPECT_TRUE(shell->tuning().isStandard()) << tuning;
        EXPECT_FALSE(window().leftHanded()) << hand;
        EXPECT_EQ(window().key(keyIndexAt(6, 0))->geometry(), designRect(keyIndexAt(6, 0)));
        EXPECT_TRUE(item("mnutuning0")->isChecked());
        shell.reset();
    }
}

TEST_F(GuitarNeck, CustomTuningIsAskedStringByStringAndACancelKeepsTheTuning)
{
    start();
    // The real dialog is modal; here its answer is given.
    const Tuning wanted = *Tuning::fromText("C2 G2 D3 G3 B3 D4");
    std::optional<Tuning> answer = wanted;
    GuitarMenu replacement(
        window(), *shell->fretboard(), settingsFile, [&](const Tuning&) { return answer; });
    replacement.menu()->findChild<QAction*>(QStringLiteral("mnutuningcustom"))->trigger();
    EXPECT_EQ(replacement.settings().tuning, wanted);
    EXPECT_EQ(window().openStringNames()[5]->text(), "C");
    EXPECT_TRUE(
        replacement.menu()->findChild<QAction*>(QStringLiteral("mnutuningcustom"))->isChecked());
    answer.reset();
    replacement.menu()->findChild<QAction*>(QStringLiteral("mnutuningcustom"))->trigger();
    EXPECT_EQ(replacement.settings().tuning, wanted);
}

// Practice under a tuning asks of the tuned notes and keeps its answers under
// that tuning; a new tuning ends the session asked under the old one.
TEST_F(GuitarNeck, PracticeFollowsTheTuningAndKeepsItsAnswersApart)
{
    start();
    PracticeController& practice = *shell->practice();
    practice.start(Exercise::ReadTheStave, FindMode::OnString);
    ASSERT_NE(practice.session(), nullptr);
    const Question* standardQuestion = practice.session()->current();
    ASSERT_NE(standardQuestion, nullptr);
    EXPECT_EQ(answerTuning(*standardQuestion), kStandardTuningName);

    item("mnutuning1")->trigger(); // Drop D
    EXPECT_EQ(practice.phase(), PracticeController::Phase::Idle) << "the old session ended";
    const QAction* sixth = window().findChild<QAction*>(QStringLiteral("practiceString6"));
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(sixth->text(), "&6th string (D)");

    practice.start(Exercise::ReadTheStave, FindMode::OnString);
    ASSERT_NE(practice.session(), nullptr);
    const Question* question = practice.session()->current();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(answerTuning(*question), "D2 A2 D3 G3 B3 E4");
    EXPECT_EQ(question->midiNote(), dropD().noteAt(question->place.string, question->place.fret));
}

} // namespace
} // namespace fretlark::test
