// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's module: loaded as built, and refused with a reason when it is
// not there or not this program's.
#include "app/progress/DaysChartModule.h"
#include "BuiltDaysChart.h"
#include "practice/ProgressReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace fretlark {
namespace {

TEST(DaysChartModule, TheBuiltModuleMakesAChartThatShowsTheDays)
{
    const MakeDaysView make = test::builtDaysChart();
    ASSERT_NE(make, nullptr);
    QWidget parent;
    DaysView* days = make(&parent);
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->widget()->parent(), &parent); // the parent owns it
    // Each day's two timestamps are 86,400,000 ms apart, one day. On the first day 3 of 4 shows as
    // 75 on the Right line, and 1500 as 1.5 on the time line. The second day's empty value gives
    // it a Right point but no time point.
    days->setDays({ { 1'765'584'000'000, 4, 3, 1500 }, { 1'765'670'400'000, 2, 1, {} } });
    QLineSeries* right = test::daysLine(days->widget(), QStringLiteral("Right"));
    QLineSeries* time = test::daysLine(days->widget(), QStringLiteral("Median answer time"));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(right->count(), 2);
    EXPECT_DOUBLE_EQ(right->at(0).y(), 75.0);
    EXPECT_EQ(time->count(), 1); // a day without a timed answer has no point
    EXPECT_DOUBLE_EQ(time->at(0).y(), 1.5);
}

TEST(DaysChartModule, AModuleThatCannotServeSaysWhy)
{
    QTemporaryDir folder;
    // A file with the module's own name but plain text inside, so the loader finds it and then
    // fails to load it.
    const QString notALibrary = folder.filePath(QStringLiteral("fretlark-synth-days-chart.so"));
    {
        QFile file(notALibrary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a shared library\n");
    }
    // Qt's core library is a real shared library that loads, but it is not this program's module,
    // so it tests the refusal after a load.
    const QString otherLibrary
        = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    ASSERT_TRUE(QFileInfo::exists(otherLibrary)) << otherLibrary.toStdString();

    struct Case {
        const char* what;
        QString path;
        QString saying;
    };
    // Each path must give no maker and an error that starts with the expected text. A folder is
    // reported as missing, just as a path with nothing at it is.
    const Case cases[] = {
        { "missing", folder.filePath(QStringLiteral("gone.so")),
            QStringLiteral("its chart module is missing; it was looked for as %1.")
                .arg(folder.filePath(QStringLiteral("gone.so"))) },
        { "a folder", folder.path(), QStringLiteral("its chart module is missing") },
        { "not a library", notALibrary, QStringLiteral("its chart module could not be loaded: ") },
        { "another library", otherLibrary,
            otherLibrary + QStringLiteral(" is not the chart module of this program: ") },
    };
    for (const Case& c : cases) {
        const DaysChartModule module = loadDaysChartModule(c.path);
        EXPECT_EQ(module.make, nullptr) << c.what;
        EXPECT_TRUE(module.error.startsWith(c.saying))
            << c.what << ": " << module.error.toStdString();
    }
}

TEST(DaysChartModule, IsLookedForNextToTheProgramAndInItsInstalledFolder)
{
    const QStringList places = daysChartPlaces();
    // Exactly two places are searched: the first is beside the running test binary, the second is
    // the installed library folder.
    ASSERT_EQ(places.size(), 2);
    const QDir program(QCoreApplication::applicationDirPath());
    EXPECT_EQ(places[0], program.filePath(QStringLiteral("fretlark-synth-days-chart.so")));
    // Installed: lib[/<arch>]/fretlark-synth/ beside the program's bin/.
    EXPECT_TRUE(places[1].startsWith(QDir::cleanPath(program.filePath(QStringLiteral("../lib")))))
        << places[1].toStdString();
    EXPECT_TRUE(places[1].endsWith(QStringLiteral("/fretlark-synth/fretlark-synth-days-chart.so")))
        << places[1].toStdString();

    // Neither is there for a test program: both are named.
    const DaysChartModule module = loadDaysChartModule();
    EXPECT_EQ(module.make, nullptr);
    // When both places fail, the error names each path tried, so a user can see where the module
    // was expected.
    EXPECT_TRUE(module.error.contains(places[0]) && module.error.contains(places[1]))
        << module.error.toStdString();
}

} // namespace
} // namespace fretlark
