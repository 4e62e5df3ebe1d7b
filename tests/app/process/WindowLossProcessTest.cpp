// SPDX-License-Identifier: GPL-3.0-or-later
// A real instance on a real X server whose window another client destroys.
// Run under run-with-xvfb.sh.
#include "ProbeProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using test::kPatienceMs;
using test::leftIn;
using test::Probe;

TEST(WindowLossProcess, AWindowDestroyedFromOutsideEndsTheProgramThroughQuit)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("instances"));
    Probe probe(folder, base.path(), false, QStringLiteral("xcb"));
    const QString window = probe.waitFor(QStringLiteral("window ")).mid(7);
    ASSERT_FALSE(window.isEmpty()) << probe.output();

    // What a crashed compositor or `xdotool windowclose` does: the X window is
    // gone, and no close request ever came.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), { QStringLiteral("windowclose"), window });
    ASSERT_TRUE(xdotool.waitForFinished(kPatienceMs));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();

    ASSERT_TRUE(probe.process.waitForFinished(kPatienceMs)) << "runs on without a window";
    probe.readAvailable();
    EXPECT_EQ(probe.process.exitCode(), 0);
    const qsizetype open = probe.lines.indexOf(QStringLiteral("open 0"));
    EXPECT_GE(open, 0);
    EXPECT_GT(probe.lines.lastIndexOf(QStringLiteral("close")), open) << probe.output();
    EXPECT_TRUE(probe.said(QStringLiteral("ended")));
    EXPECT_EQ(leftIn(folder), QStringList {});
}

} // namespace
