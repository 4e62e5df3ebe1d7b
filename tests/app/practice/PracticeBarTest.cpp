// SPDX-License-Identifier: GPL-3.0-or-later
// The bar on the real main window; also run at 1.5 and 2 times the scale.
#include "app/practice/PracticeBar.h"

#include "app/window/MainWindow.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace fretlark {

// Lets gtest print a NoteName by its text, so a failed comparison of the names vector below shows
// readable notes.
void PrintTo(const NoteName& name, std::ostream* out) { *out << name.text(); }

namespace {

// Each test gets a real MainWindow, which SetUp shows, with a PracticeBar made on it. The bar is
// built before SetUp runs, so every test starts with it hidden, as the first test checks.
class PracticeBarTest : public ::testing::Test {
protected:
    MainWindow window;
    // Made from the window at member initialisation, which is safe because window is declared
    // first.
    PracticeBar* bar = new PracticeBar(window);

    void SetUp() override { window.show(); }

    // The bar's four text lines, in order, for the size checks that apply to each of them.
    std::vector<QLabel*> labels() const
    {
        return { bar->questionLabel(), bar->answerLabel(), bar->verdictLabel(),
            bar->statusLabel() };
    }
};

// Opening must add exactly the status bar's height below the design and leave the central widget
// at its designed size. Closing must give back the window's first size.
TEST_F(PracticeBarTest, OpensBelowTheDesignWithRoomForEachLine)
{
    const QSize designed = window.size();
    EXPECT_FALSE(bar->isVisibleTo(&window));
    bar->open();
    const QStatusBar* holder = window.statusBar();
    ASSERT_TRUE(bar->isVisibleTo(&window));
    // The window grows only in height, and by the holder's own height, so the bar never covers the
    // design.
    EXPECT_EQ(window.size(), designed + QSize(0, holder->height()));
    EXPECT_EQ(window.centralWidget()->size(), MainWindow::designClientSize());
    for (QLabel* label : labels()) {
        EXPECT_GE(label->height(), label->fontMetrics().height())
            << label->objectName().toStdString();
        // The object name is streamed in so that a failure says which line is too small.
        EXPECT_GE(label->width(), 300) << label->objectName().toStdString();
    }
    // Each of the seven letter buttons, A to G, must be tall enough for one line of its own font.
    for (char letter = 'A'; letter <= 'G'; ++letter)
        EXPECT_GE(
            bar->letterButton(letter)->height(), bar->letterButton(letter)->fontMetrics().height());
    bar->close();
    EXPECT_EQ(window.size(), designed);
    EXPECT_EQ(window.centralWidget()->size(), MainWindow::designClientSize());
}

// A 400-letter question and a show, hide, show of the name buttons must leave the opened size
// unchanged.
TEST_F(PracticeBarTest, NoTextOrButtonChangesItsSize)
{
    bar->open();
    const QSize opened = window.size();
    const QString longText = QStringLiteral("Missed: ") + QString(400, u'F');
    bar->setQuestion(longText, QStringLiteral("spoken"));
    bar->setNameButtonsShown(false);
    bar->setNameButtonsShown(true);
    bar->setNameButtonsShown(false);
    // Runs any layout the toggles posted before the sizes are compared.
    QApplication::processEvents();
    EXPECT_EQ(window.size(), opened);
    EXPECT_EQ(window.centralWidget()->size(), MainWindow::designClientSize());
    // An overlong question shows cut, while the tooltip holds it whole and the accessible name is
    // the second argument.
    EXPECT_NE(bar->questionLabel()->text(), longText) << "cut to fit";
    EXPECT_EQ(bar->questionLabel()->toolTip(), longText) << "and whole in the tooltip";
    EXPECT_EQ(bar->questionLabel()->accessibleName(), "spoken");
    // A text that fits shows as given, and the tooltip left from the long text is cleared.
    bar->setQuestion(QStringLiteral("Short"), QString());
    EXPECT_EQ(bar->questionLabel()->text(), "Short");
    EXPECT_TRUE(bar->questionLabel()->toolTip().isEmpty());
}

// The sign is clicked before its letter, and each letter click emits nameClicked once. Traced: E
// gives E natural; sharp then flat leaves only flat, so B gives B flat; sharp twice leaves no
// sign, so G is natural; sharp then F gives F sharp.
TEST_F(PracticeBarTest, LetterButtonsGiveANameWithTheSignToggledBeforeThem)
{
    bar->open();
    std::vector<NoteName> names;
    QObject::connect(bar, &PracticeBar::nameClicked, [&](NoteName n) { names.push_back(n); });
    QTest::mouseClick(bar->letterButton('E'), Qt::LeftButton);
    QTest::mouseClick(bar->sharpButton(), Qt::LeftButton);
    // Checking flat unchecks sharp, so the two signs never hold together.
    QTest::mouseClick(bar->flatButton(), Qt::LeftButton); // one sign at a time
    EXPECT_FALSE(bar->sharpButton()->isChecked());
    QTest::mouseClick(bar->letterButton('B'), Qt::LeftButton);
    QTest::mouseClick(bar->sharpButton(), Qt::LeftButton);
    QTest::mouseClick(bar->sharpButton(), Qt::LeftButton); // and none again
    QTest::mouseClick(bar->letterButton('G'), Qt::LeftButton);
    QTest::mouseClick(bar->sharpButton(), Qt::LeftButton);
    QTest::mouseClick(bar->letterButton('F'), Qt::LeftButton);
    EXPECT_EQ(names,
        (std::vector<NoteName> { { 'E', Accidental::Natural }, { 'B', Accidental::Flat },
            { 'G', Accidental::Natural }, { 'F', Accidental::Sharp } }));
    EXPECT_EQ(bar->sharpButton()->accessibleName(), "Sharp");
    EXPECT_EQ(bar->flatButton()->accessibleName(), "Flat");
    // The letter buttons take no focus, so a click on them leaves typing going to the keys.
    EXPECT_EQ(bar->letterButton('A')->focusPolicy(), Qt::NoFocus) << "typing stays on the keys";
}

} // namespace
} // namespace fretlark
