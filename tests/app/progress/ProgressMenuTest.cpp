// SPDX-License-Identifier: GPL-3.0-or-later
// "Progress…" in the Practice menu, in the whole program.
#include "ShellFixture.h"
#include "app/practice/PracticeController.h"
#include "app/progress/ProgressColours.h"
#include "app/progress/ProgressMap.h"
#include "app/progress/ProgressWindow.h"
#include "app/qt/SystemColours.h"
#include "practice/PracticeShell.h"
#include "practice/ProgressReport.h"

#include <QAction>
#include <QChartView>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace fretlark::test {
namespace {

// Looks the Progress action up by its object name anywhere under the main window; it is null when
// no child has that name, which is why the tests check for null before using it.
QAction* progressAction(MainWindow& window)
{
    return window.findChild<QAction*>(QStringLiteral("practiceProgress"));
}

using ProgressMenuWithoutAnswers = ShellFixture;

// Under the plain ShellFixture the entry is disabled, and even a direct trigger() must leave the
// controller without a Progress window.
TEST_F(ProgressMenuWithoutAnswers, IsNotOfferedAndNothingIsMade)
{
    QAction* action = progressAction(window());
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(shell->practice()->progressWindow(), nullptr);
}

// Restarts the shell with a progress seam whose report counts its calls and always returns one
// key, 3rd string 5th fret, answered right 3 times out of 3 with a 1.5 s median.
class ProgressMenu : public ShellFixture {
protected:
    // How often the shell asked for the report, so tests can see that nothing is read before the
    // window is wanted and that each opening reads it again.
    int reports = 0;

    void SetUp() override { startShell(builtDaysChartModule()); }

    // Drops the shell SetUp already started before building a new one, so a test can restart with
    // another chart module path, such as one that does not exist.
    void startShell(const QString& chartModule)
    {
        shell.reset();
        parkPointer();
        AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
        seams.daysChartModule = chartModule;
        seams.progress.report = [this] {
            ++reports;
            ProgressReport report;
            report.tuning = "E2 A2 D3 G3 B3 E4";
            report.answers = 3;
            // The fields are place, attempts, right, median in ms and last seen; 3 of 3 right
            // gives full accuracy.
            report.places = { { { 3, 5 }, 3, 3, 1500, 0 } };
            return report;
        };
        shell = std::make_unique<AppShell>(std::move(seams));
        shell->start();
    }
};

// Enabling the entry must not read the report or build the chart view or the window.
TEST_F(ProgressMenu, NothingOfTheWindowIsMadeUntilItIsAskedFor)
{
    EXPECT_TRUE(progressAction(window())->isEnabled());
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(window().findChildren<QChartView*>().isEmpty());
    EXPECT_TRUE(window().findChildren<ProgressWindow*>().isEmpty());
}

TEST_F(ProgressMenu, OpensOneWindowThatComesForwardWithFreshFigures)
{
    progressAction(window())->trigger();
    // A QPointer, so the test can see the window become null once it is deleted after closing.
    QPointer<ProgressWindow> first = shell->practice()->progressWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_TRUE(first->isWindow());
    EXPECT_FALSE(first->isModal());
    // The one reported key's colour, read back from the map and compared as an exact RGB value.
    EXPECT_EQ(first->map()->keyColour({ 3, 5 }), QColor(56, 158, 64));
    EXPECT_EQ(reports, 1);

    // A second trigger brings the same window forward instead of making another, but it still
    // reads the report again.
    progressAction(window())->trigger();
    EXPECT_EQ(shell->practice()->progressWindow(), first);
    EXPECT_EQ(window().findChildren<ProgressWindow*>().size(), 1);
    EXPECT_EQ(reports, 2); // read again: answers may have come meanwhile

    // Closed, it goes; asked for again, it comes back.
    first->close();
    // Closing only schedules the window's deletion, so deferred deletes are flushed here; without
    // that, the QPointer would not read null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
    // After the window has been deleted, the entry builds a new one and shows it.
    progressAction(window())->trigger();
    ASSERT_NE(shell->practice()->progressWindow(), nullptr);
    EXPECT_TRUE(shell->practice()->progressWindow()->isVisible());
}

TEST_F(ProgressMenu, AChartModuleThatIsNotThereIsSaidAndTheProgramCarriesOn)
{
    // A path inside a folder that is never created, so the chart module cannot be loaded.
    const QString missing = folder.filePath(QStringLiteral("gone/fretlark-synth-days-chart.so"));
    startShell(missing);
    // The entry stays enabled because the module is loaded only when the window is asked for.
    ASSERT_TRUE(progressAction(window())->isEnabled());
    progressAction(window())->trigger();
    EXPECT_EQ(shell->practice()->progressWindow(), nullptr);
    EXPECT_TRUE(window().findChildren<QChartView*>().isEmpty());
    // The failure is reported in exactly one box, under the program title, with text that names
    // the missing path.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, std::string(kProgramTitle));
    const QString text = QString::fromStdString(boxes.boxes[0].text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The Progress window cannot be shown: ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(missing)) << text.toStdString();

    // Asked again, it says so again; the rest of the program is untouched.
    progressAction(window())->trigger();
    // Each trigger tries again and reports again, so there are now two boxes.
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(window().isVisible());
    // The failure does not end the shell.
    EXPECT_FALSE(shell->ended());
}

using ProgressOfPractice = PracticeShell;

// Drives real practice: one right answer after 2 s, then one wrong answer after 3 s at another
// place. The window then has to show what the answers file kept.
TEST_F(ProgressOfPractice, ShowsWhatPracticeKeptInTheAnswersFile)
{
    // Offered before any practice, for answers kept in earlier runs.
    EXPECT_TRUE(action("practiceProgress")->isEnabled());

    startExercise("practiceNameTheNote");
    const Place first = question().place;
    // Advances the fixture's clock, so the answer is timed at 2 s; the second answer's 3 s is the
    // "median 3.0 s" in the tooltip below.
    now += 2000;
    typeName(rightName());
    ring("pause");
    const Place second = question().place;
    // The checks below need two different keys, and this relies on the seeded chooser picking
    // them.
    ASSERT_NE(first, second) << "the seeded chooser asks two places";
    now += 3000;
    typeName(wrongName());
    action("practiceStop")->trigger();

    action("practiceProgress")->trigger();
    ProgressWindow* progress = practice().progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->summary()->text(), QStringLiteral("2 answers, tuning E2 A2 D3 G3 B3 E4"));
    // The first key has 1 of 1 right (100 %), so it gets the strong colour; the second has 0 of 1,
    // so it gets the weak colour.
    EXPECT_EQ(progress->map()->keyColour(first), toQColor(kStrongColour));
    EXPECT_EQ(progress->map()->keyColour(second), toQColor(kWeakColour));
    EXPECT_TRUE(progress->map()->key(second)->toolTip().contains(
        QStringLiteral("1 answer, 0 % right, median 3.0 s")))
        << progress->map()->key(second)->toolTip().toStdString();
}

} // namespace
} // namespace fretlark::test
