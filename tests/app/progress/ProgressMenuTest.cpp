// SPDX-License-Identifier: GPL-3.0-or-later
// "Progress…" in the Practice menu, in the whole program.
#include "ShellFixture.h"
#include "app/practice/PracticeController.h"
#include "app/progress/ProgressMap.h"
#include "app/progress/ProgressWindow.h"
#include "practice/ProgressReport.h"

#include <QAction>
#include <QChartView>
#include <QPointer>
#include <QTest>

namespace fretlark::test {
namespace {

QAction* progressAction(MainWindow& window)
{
    return window.findChild<QAction*>(QStringLiteral("practiceProgress"));
}

using ProgressMenuWithoutAnswers = ShellFixture;

TEST_F(ProgressMenuWithoutAnswers, IsNotOfferedAndNothingIsMade)
{
    QAction* action = progressAction(window());
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(shell->practice()->progressWindow(), nullptr);
}

class ProgressMenu : public ShellFixture {
protected:
    int reports = 0;

    void SetUp() override
    {
        parkPointer();
        AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
        seams.progress.report = [this] {
            ++reports;
            ProgressReport report;
            report.tuning = "E2 A2 D3 G3 B3 E4";
            report.answers = 3;
            report.places = { { { 3, 5 }, 3, 3, 1500, 0 } };
            return report;
        };
        shell = std::make_unique<AppShell>(std::move(seams));
        shell->start();
    }
};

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
    QPointer<ProgressWindow> first = shell->practice()->progressWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_TRUE(first->isWindow());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->map()->keyColour({ 3, 5 }), QColor(56, 158, 64));
    EXPECT_EQ(reports, 1);

    progressAction(window())->trigger();
    EXPECT_EQ(shell->practice()->progressWindow(), first);
    EXPECT_EQ(window().findChildren<ProgressWindow*>().size(), 1);
    EXPECT_EQ(reports, 2); // read again: answers may have come meanwhile

    // Closed, it goes; asked for again, it comes back.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
    progressAction(window())->trigger();
    ASSERT_NE(shell->practice()->progressWindow(), nullptr);
    EXPECT_TRUE(shell->practice()->progressWindow()->isVisible());
}

} // namespace
} // namespace fretlark::test
