// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/ProgressWindow.h"
#include "BuiltDaysChart.h"
#include "app/progress/LegendBar.h"
#include "app/progress/ProgressMap.h"
#include "app/progress/ProgressText.h"
#include "app/qt/SystemColours.h"
#include "practice/ProgressReport.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace fretlark {
namespace {

// Milliseconds in a day; report times are set relative to kNow.
constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;
// 13 December 2026, noon UTC.
const std::int64_t kNow = QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();

constexpr Place kFifthFret3rd { 3, 5 }; // C: three in four right, at the learner's usual pace
constexpr Place kOpen1st { 1, 0 }; // E: mostly wrong, but fast
constexpr Place kThirdFret6th { 6, 3 }; // G: always right, but slow
// Not in the report, so it is grey under both measures.
constexpr Place kNeverAsked { 2, 7 };

// Three keys whose colours swap between the two measures: the learner's
// median is 1.8 s (the middle of 1.0, 1.8 and 2.7 s).
ProgressReport handMadeReport()
{
    ProgressReport report;
    report.tuning = "E2 A2 D3 G3 B3 E4";
    // 26 matches both the places' attempts (12 + 4 + 10) and the days' counts (12 + 14).
    report.answers = 26;
    // The fields are place, attempts, right, median in ms and last seen: 9/12 is 75 %, 1/4 is 25 %
    // and 10/10 is 100 %.
    report.places = {
        { kFifthFret3rd, 12, 9, 1800, kNow - 2 * kDay },
        { kOpen1st, 4, 1, 1000, kNow - 3 * 60'000 },
        { kThirdFret6th, 10, 10, 2700, kNow - kDay },
    };
    // One entry per day, with a time, the answers, how many were right and a median: 9/12 and 7/14
    // become 75 and 50 on the chart, and 2100 and 1500 ms become 2.1 and 1.5 s.
    report.days = {
        { kNow - kDay - 12 * 60 * 60'000, 12, 9, 2100 },
        { kNow - 12 * 60 * 60'000, 14, 7, 1500 },
    };
    // The table turns row 0's 4 and 3 into 25 %, so the percentage right is (4 − 3) / 4. The last
    // figure, 3100 ms, shows as 3.1 s.
    report.weakest = {
        { "name s1f0", "E at open 1st string", 4, 3, 1000 },
        { "find-string s3 pc6", "F# on the 3rd string", 5, 2, 3100 },
    };
    report.confusions = { { "F#", "G", 5 }, { "E", "F", 2 } };
    return report;
}

// A stand-in for the kept answers: what it reports, what it was asked to do.
struct FakeAnswers {
    // Every call to report() returns a copy of this, so a test can change it before opening the
    // window.
    ProgressReport report = handMadeReport();
    // Returned from export; empty means it worked, text is the reason shown when it fails.
    std::string exportError;
    std::string forgetError;
    // Every path export was asked to write, including the ones that failed.
    std::vector<std::string> exportedTo;
    int forgotten = 0;

    // The three callbacks capture this object, so it must outlive any window built from them; as a
    // fixture member it does.
    ProgressSource source()
    {
        return { [this] { return report; },
            [this](const std::string& path) {
                exportedTo.push_back(path);
                return exportError;
            },
            [this] {
                ++forgotten;
                // The report is emptied only when forgetting works, keeping the tuning so the
                // window can still name it. On failure everything stays as it was.
                if (forgetError.empty()) {
                    const std::string tuning = report.tuning;
                    report = {};
                    report.tuning = tuning;
                }
                return forgetError;
            } };
    }
};

// Runs `answer` on the next modal box as soon as it is up.
void whenBoxShows(std::function<void(QMessageBox&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    // The timer fires inside the box's own modal loop; until a box is up, each tick does nothing.
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        // deleteLater, because this code is still running in the timer's timeout slot.
        poll->deleteLater();
        answer(*box);
    });
    poll->start();
}

QColor colourOf(const Colour& c) { return toQColor(c); }

class ProgressWindowTest : public ::testing::Test {
protected:
    FakeAnswers answers;
    // What the replaced file dialog returns; clearing it makes the dialog look cancelled.
    QString chosenFile = QStringLiteral("/tmp/chosen.csv");
    // The file name the window suggested to the dialog, recorded for checking.
    QString suggested;
    std::unique_ptr<ProgressWindow> window;

    // Shows the window and waits until it is exposed, so geometry and mouse clicks act on a real
    // on-screen window.
    void open()
    {
        ProgressWindowSeams seams;
        seams.now = [] { return kNow; };
        seams.chooseExportFile = [this](QWidget*, const QString& suggestion) {
            suggested = suggestion;
            return chosenFile;
        };
        window = std::make_unique<ProgressWindow>(
            answers.source(), true, test::builtDaysChart(), seams);
        window->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    ProgressMap& map() { return *window->map(); }
    QColor colour(Place place) { return map().keyColour(place); }
    // Checks all 78 keys (6 strings × frets 0–12), printing which one fails.
    void everyKeyIsGrey()
    {
        for (int string = 1; string <= 6; ++string)
            for (int fret = 0; fret <= 12; ++fret)
                EXPECT_EQ(colour({ string, fret }), colourOf(kNotAskedColour))
                    << string << "/" << fret;
    }
};

TEST_F(ProgressWindowTest, MapColoursFollowTheReportAndTheSwitch)
{
    open();
    EXPECT_TRUE(window->byAccuracy()->isChecked());
    EXPECT_EQ(colour(kFifthFret3rd), colourOf(kMiddleColour)); // 75 % right
    EXPECT_EQ(colour(kOpen1st), colourOf(kWeakColour)); // 25 %
    EXPECT_EQ(colour(kThirdFret6th), colourOf(kStrongColour)); // all right
    EXPECT_EQ(colour(kNeverAsked), colourOf(kNotAskedColour));
    // Every one of the 78 keys is on the map.
    for (int string = 1; string <= 6; ++string)
        for (int fret = 0; fret <= 12; ++fret)
            ASSERT_NE(map().key({ string, fret }), nullptr) << string << "/" << fret;

    // Against the 1.8 s median, 1.0 s is a ratio of 0.56, which is green, and 2.7 s is exactly
    // 1.5, which is red; 1.8 s itself is amber.
    QTest::mouseClick(window->bySpeed(), Qt::LeftButton);
    EXPECT_EQ(map().measure(), MapMeasure::Speed);
    EXPECT_EQ(colour(kFifthFret3rd), colourOf(kMiddleColour)); // at the median
    EXPECT_EQ(colour(kOpen1st), colourOf(kStrongColour)); // fast
    EXPECT_EQ(colour(kThirdFret6th), colourOf(kWeakColour)); // 1.5 times the median
    EXPECT_EQ(colour(kNeverAsked), colourOf(kNotAskedColour));
    // The legend's middle stop names the median that the speed colours are measured against.
    EXPECT_EQ(window->legend()->stops()[1].caption, "your median, 1.8 s");

    QTest::mouseClick(window->byAccuracy(), Qt::LeftButton);
    EXPECT_EQ(colour(kOpen1st), colourOf(kWeakColour));
    EXPECT_EQ(window->legend()->stops()[0].caption, "50 % right or less");
}

TEST_F(ProgressWindowTest, KeysTellTheirFiguresToTooltipsAndScreenReaders)
{
    open();
    const struct {
        Place place;
        const char* title;
        const char* summary;
    } cases[] = {
        { kFifthFret3rd, "3rd string, 5th fret (C)",
            "3rd string, 5th fret (C): 12 answers, 75 % right, median 1.8 s, last seen 2 days "
            "ago" },
        { kOpen1st, "Open 1st string (E)",
            "Open 1st string (E): 4 answers, 25 % right, median 1.0 s, last seen 3 minutes ago" },
        { kNeverAsked, "2nd string, 7th fret (F#)", "2nd string, 7th fret (F#): not asked yet" },
    };
    for (const auto& c : cases) {
        MapKey* key = map().key(c.place);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->toolTip().toStdString(), c.summary);
        // Read back through QAccessible, which is what screen readers get: the name is the title,
        // and the description repeats the tooltip's summary.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(key);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name).toStdString(), c.title);
        EXPECT_EQ(reader->text(QAccessible::Description).toStdString(), c.summary);
    }
}

TEST_F(ProgressWindowTest, NotesSpellAsTheLearnerChoseAndUnderTheKeptTuning)
{
    // Set before building, so the window reads the report under dropped D.
    answers.report.tuning = "D2 A2 D3 G3 B3 E4";
    // With false, notes are spelled with flats. The dialog seam is left empty because this test
    // never exports.
    ProgressWindow flats(
        answers.source(), false, test::builtDaysChart(), { [] { return kNow; }, {} });
    flats.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(
        flats.map()->key({ 2, 7 })->accessibleName(), QStringLiteral("2nd string, 7th fret (Gb)"));
    // Dropped D: the 6th string's 3rd fret is F, not G.
    EXPECT_EQ(flats.map()->key(kThirdFret6th)->accessibleName(),
        QStringLiteral("6th string, 3rd fret (F)"));
}

TEST_F(ProgressWindowTest, DaysWeakestAndConfusions)
{
    open();
    // With days in the report, the days page shows the chart, not the empty-state label.
    EXPECT_EQ(window->daysPage()->currentWidget(), window->daysChart());
    QLineSeries* rightLine = test::daysLine(window->daysChart(), QStringLiteral("Right"));
    QLineSeries* timeLine
        = test::daysLine(window->daysChart(), QStringLiteral("Median answer time"));
    ASSERT_NE(rightLine, nullptr);
    ASSERT_NE(timeLine, nullptr);
    const QList<QPointF> right = rightLine->points();
    const QList<QPointF> time = timeLine->points();
    ASSERT_EQ(right.size(), 2);
    ASSERT_EQ(time.size(), 2);
    EXPECT_DOUBLE_EQ(right[0].y(), 75.0);
    EXPECT_DOUBLE_EQ(right[1].y(), 50.0);
    EXPECT_DOUBLE_EQ(time[0].y(), 2.1);
    EXPECT_DOUBLE_EQ(time[1].y(), 1.5);
    // Days are laid out oldest on the left.
    EXPECT_LT(right[0].x(), right[1].x());

    QTableWidget* table = window->weakestTable();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("E at open 1st string"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("4"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("3"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("25 %"));
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("3.1 s"));
    ASSERT_EQ(window->confusionList()->count(), 2);
    EXPECT_EQ(window->confusionList()->item(0)->text(), QStringLiteral("F# answered as G (5×)"));
    EXPECT_EQ(window->summary()->text(), QStringLiteral("26 answers, tuning E2 A2 D3 G3 B3 E4"));
}

TEST_F(ProgressWindowTest, WithoutAnswersEverythingSaysSo)
{
    // An empty report that keeps its tuning, like what is left after forgetting.
    answers.report = {};
    answers.report.tuning = "E2 A2 D3 G3 B3 E4";
    open();
    everyKeyIsGrey();
    // With no days, the days page shows a label instead of the chart.
    EXPECT_NE(window->daysPage()->currentWidget(), window->daysChart());
    EXPECT_NE(qobject_cast<QLabel*>(window->daysPage()->currentWidget()), nullptr);
    EXPECT_NE(qobject_cast<QLabel*>(window->weakestPage()->currentWidget()), nullptr);
    EXPECT_EQ(window->summary()->text(), QStringLiteral("No answers kept yet"));
}

TEST_F(ProgressWindowTest, ForgetAsksFirstAndCancelKeepsEverything)
{
    open();
    QString question;
    // Set up before the click, because the question box blocks inside it.
    whenBoxShows([&](QMessageBox& box) {
        question = box.text();
        // Cancel is what Enter and Esc choose.
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
        EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Cancel));
        box.button(QMessageBox::Cancel)->click();
    });
    // The window's own Forget button, which opens the same confirmation as forgetProgress() below.
    window->findChild<QPushButton*>(QStringLiteral("progressForget"))->click();
    EXPECT_EQ(question, QStringLiteral("Forget every kept answer?"));
    EXPECT_EQ(answers.forgotten, 0);
    // After Cancel, the colours and the table are unchanged.
    EXPECT_EQ(colour(kOpen1st), colourOf(kWeakColour));
    EXPECT_EQ(window->weakestTable()->rowCount(), 2);

    whenBoxShows([](QMessageBox& box) {
        box.findChild<QPushButton*>(QStringLiteral("progressForgetYes"))->click();
    });
    window->forgetProgress();
    EXPECT_EQ(answers.forgotten, 1);
    everyKeyIsGrey();
    EXPECT_NE(qobject_cast<QLabel*>(window->daysPage()->currentWidget()), nullptr);
    EXPECT_EQ(window->summary()->text(), QStringLiteral("No answers kept yet"));
}

TEST_F(ProgressWindowTest, ForgetThatFailsSaysWhyAndShowsWhatIsStillKept)
{
    answers.forgetError = "The answers file is read-only.";
    open();
    whenBoxShows([](QMessageBox& box) {
        box.findChild<QPushButton*>(QStringLiteral("progressForgetYes"))->click();
    });
    QString why;
    // The second box, for the error, comes after the confirmation. Its watcher is started from a
    // zero-delay timer, so it begins only once the event loop runs inside forgetProgress().
    QTimer::singleShot(0, [&] {
        whenBoxShows([&](QMessageBox& box) {
            why = box.informativeText();
            box.button(QMessageBox::Ok)->click();
        });
    });
    window->forgetProgress();
    EXPECT_EQ(why, QStringLiteral("The answers file is read-only."));
    // The report survives a failed forget, so the key keeps its weak colour.
    EXPECT_EQ(colour(kOpen1st), colourOf(kWeakColour));
}

TEST_F(ProgressWindowTest, ExportGoesToTheChosenFileAndShowsAnError)
{
    open();
    window->findChild<QPushButton*>(QStringLiteral("progressExport"))->click();
    // The suggestion is a path ending in the export name dated from the fixed clock.
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/fretlark-answers-2026-12-13.csv")))
        << suggested.toStdString();
    ASSERT_EQ(answers.exportedTo, std::vector<std::string> { "/tmp/chosen.csv" });
    auto* exported = window->findChild<QLabel*>(QStringLiteral("progressExported"));
    // The label names only the file, not its folder.
    EXPECT_EQ(exported->text(), QStringLiteral("Exported to chosen.csv"));

    answers.exportError = "No room left on the device.";
    QString what, why;
    whenBoxShows([&](QMessageBox& box) {
        what = box.text();
        why = box.informativeText();
        box.button(QMessageBox::Ok)->click();
    });
    window->exportAnswers();
    EXPECT_EQ(what, QStringLiteral("The answers could not be exported to /tmp/chosen.csv."));
    EXPECT_EQ(why, QStringLiteral("No room left on the device."));
    // A failed export clears the earlier "Exported to" text.
    EXPECT_TRUE(exported->text().isEmpty());

    // The learner cancels the file dialog: nothing is written.
    chosenFile.clear();
    window->exportAnswers();
    // Still 2: an empty path from the dialog means cancelled, so no export is asked for.
    EXPECT_EQ(answers.exportedTo.size(), 2u);
}

TEST_F(ProgressWindowTest, AReportThatCannotBeReadStillOpens)
{
    ProgressWindowSeams seams;
    ProgressSource broken = answers.source();
    // Reading the report throws. The window must still open, put the error text in its summary and
    // leave every key grey.
    broken.report
        = []() -> ProgressReport { throw std::runtime_error("database disk image is malformed"); };
    ProgressWindow shown(broken, true, test::builtDaysChart(), seams);
    shown.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(
        shown.summary()->text().contains(QStringLiteral("database disk image is malformed")));
    EXPECT_EQ(shown.map()->keyColour(kOpen1st), colourOf(kNotAskedColour));
}

TEST_F(ProgressWindowTest, KeysLieOnTheNeckAndTheWindowFitsTheScreensHeight)
{
    open();
    const QRect neck = map().rect();
    for (int string = 1; string <= 6; ++string)
        for (int fret = 0; fret <= 12; ++fret) {
            const QRect key = map().key({ string, fret })->geometry();
            EXPECT_TRUE(neck.contains(key)) << string << "/" << fret;
            EXPECT_GE(key.height(), 20) << "big enough to point at";
            // Each right of the last and below the string above, never over them.
            if (fret > 0) {
                EXPECT_GT(key.left(), map().key({ string, fret - 1 })->geometry().right())
                    << string << "/" << fret;
            }
            if (string > 1) {
                EXPECT_GT(key.top(), map().key({ string - 1, fret })->geometry().bottom())
                    << string << "/" << fret;
            }
        }
    // The whole window, frame included, fits in the screen's available height.
    EXPECT_LE(window->frameGeometry().height(), window->screen()->availableGeometry().height());
}

TEST_F(ProgressWindowTest, EscapeCloses)
{
    open();
    // Key clicks go to the active window, so it is made active before Escape is sent.
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace fretlark
