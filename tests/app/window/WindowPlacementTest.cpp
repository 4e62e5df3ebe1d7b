// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WindowPlacement.h"

#include "app/window/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdlib>

namespace fretlark {
namespace {

// Pure placement arithmetic, with no window involved.
TEST(WindowPlacement, CentredWhenItFitsTopLeftOnTheScreenWhenNot)
{
    struct Case {
        const char* what;
        QSize frame;
        QRect available;
        QPoint expected;
    };
    // Each axis is handled on its own. For example, (1280 - 801) / 2 = 239 and (1024 - 570) / 2 =
    // 227; with a top panel, 40 + (984 - 600) / 2 = 232. On an axis where the frame is too big,
    // the position is the available edge: on the second screen x is 1330, and (1080 - 570) / 2 =
    // 255.
    const Case cases[] = {
        { "fits: centred", { 801, 570 }, { 0, 0, 1280, 1024 }, { 239, 227 } },
        { "fits exactly", { 640, 480 }, { 0, 0, 640, 480 }, { 0, 0 } },
        { "panel at the top: centred on what is left", { 800, 600 }, { 0, 40, 1280, 984 },
            { 240, 232 } },
        // A 1280 x 1024 screen at twice the scale holds 640 x 512 device-independent pixels.
        { "too wide and too tall", { 801, 570 }, { 0, 0, 640, 512 }, { 0, 0 } },
        { "too tall only: centred across", { 600, 700 }, { 0, 0, 1280, 512 }, { 340, 0 } },
        { "too wide only: centred down", { 900, 400 }, { 0, 0, 640, 1024 }, { 0, 312 } },
        { "second screen to the right, panel on its left", { 801, 570 }, { 1330, 0, 590, 1080 },
            { 1330, 255 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(centredOnScreen(c.frame, c.available), c.expected) << c.what;
}

TEST(WindowPlacement, KeptOnScreenMovesOnlyAsFarAsNeeded)
{
    struct Case {
        const char* what;
        QPoint preferred;
        QSize frame;
        QRect available;
        QPoint expected;
    };
    // A 640 x 512 available area.
    const QRect small(0, 0, 640, 512);
    // The frame moves just far enough to end at the right or bottom edge: 156 + 607 = 763 passes
    // 640, so x becomes 640 - 607 = 33, and 300 + 347 = 647 passes 512, so y becomes 165. The
    // top-left corner is then kept on the screen, which wins when the frame is larger than the
    // screen.
    const Case cases[] = {
        { "on the screen: stays", { 156, 129 }, { 607, 347 }, { 0, 0, 1280, 1024 }, { 156, 129 } },
        { "over the right edge: moved left", { 156, 129 }, { 607, 347 }, small, { 33, 129 } },
        { "over the bottom edge: moved up", { 10, 300 }, { 600, 347 }, small, { 10, 165 } },
        { "above and left of the screen", { -50, -20 }, { 300, 200 }, small, { 0, 0 } },
        { "larger than the screen: top-left on it", { 156, 129 }, { 700, 600 }, small, { 0, 0 } },
        { "panel at the top", { 156, 10 }, { 300, 200 }, { 0, 30, 640, 482 }, { 156, 30 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptOnScreen(c.preferred, c.frame, c.available), c.expected) << c.what;
}

// Run at several scales on screens of several sizes (see CMakeLists.txt):
// 1280 x 1024 at twice the scale is smaller than the window.
TEST(WindowPlacement, MainWindowIsCentredOrKeepsItsTitleAndMenuOnTheScreen)
{
    // Runs against the real primary screen, so the expected result is worked out from its
    // available area.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    MainWindow window;
    const QSize size = window.size();
    // Placement is asked for before showing, while the frame around the window is not yet known.
    window.centreOnScreen();
    window.show();
    const QRect frame = window.frameGeometry();
    const std::string where = "window " + std::to_string(size.width()) + "x"
        + std::to_string(size.height()) + " on " + std::to_string(available.width()) + "x"
        + std::to_string(available.height());
    // Placement may move the window but must never shrink it to fit.
    EXPECT_EQ(window.size(), size) << where << ": the design's size stays";
    // The top-left corner, where the title and menu sit, must be on the screen.
    EXPECT_TRUE(available.contains(frame.topLeft())) << where;
    // The frame is only known once the window is shown: centring is true to
    // within half of it.
    const int slackX = (frame.width() - size.width()) / 2 + 1;
    const int slackY = (frame.height() - size.height()) / 2 + 1;
    if (size.width() > available.width())
        EXPECT_EQ(frame.left(), available.left()) << where;
    else
        EXPECT_LE(std::abs(frame.center().x() - available.center().x()), slackX) << where;
    if (size.height() > available.height())
        EXPECT_EQ(frame.top(), available.top()) << where;
    else
        EXPECT_LE(std::abs(frame.center().y() - available.center().y()), slackY) << where;
}

} // namespace
} // namespace fretlark
