// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/FontMapping.h"

#include <QApplication>
#include <gtest/gtest.h>

// GoogleTest with a QApplication alive for the whole run; the tests run on
// the offscreen platform (also when the test list is read at build time).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fretlark::installFontSubstitutions();
    return RUN_ALL_TESTS();
}
