// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/HelpTextLayout.h"

#include "app/design/MainWindowLayout.h"
#include "app/widgets/ClickableLabel.h"
#include "app/window/MainWindow.h"
#include "fretboard/StaveTable.h"

#include <QImage>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

// The help text is stored as Latin-1 bytes, so it is converted from Latin-1 rather than from
// UTF-8.
const QString kInitialHelp = QString::fromLatin1(layout::kInitialHelp);
// These are the opening words of the sentence that must begin the second line.
const QString kSecondSentence = QStringLiteral("This is the standard right handed way");

QFont helpFont(qreal scale)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // The point size grows with the scale; for example, 8.25 at scale 2 gives 16.5 points.
    font.setPointSizeF(8.25 * scale);
    font.setBold(true);
    return font;
}

// At 15 twips to a pixel, 5115 twips is 341 pixels.
constexpr qreal kLabelWidth = 341; // 5115 twips

// The text position each line starts at.
QList<int> lineStarts(const QTextLayout& layout)
{
    QList<int> starts;
    for (int i = 0; i < layout.lineCount(); ++i)
        starts << layout.lineAt(i).textStart();
    return starts;
}

void expectSecondSentenceStartsLineTwo(const QTextLayout& layout, const std::string& where)
{
    // `at` must be greater than 0: the sentence must be found, and it must not begin the text.
    const int at = layout.text().indexOf(kSecondSentence);
    ASSERT_GT(at, 0) << where;
    const QTextLine line = layout.lineForTextPosition(at);
    ASSERT_TRUE(line.isValid()) << where;
    // Line numbers start at 0, so 1 is the second line.
    EXPECT_EQ(line.lineNumber(), 1) << where;
    EXPECT_EQ(line.textStart(), at) << where << ": the sentence starts its line";
    // The line's own offset plus the cursor's offset within it must come to 0, so the sentence
    // starts flush with the left edge and is not merely the first text on the line.
    EXPECT_DOUBLE_EQ(line.x() + line.cursorToX(at), 0.0) << where << ": at the left edge";
    EXPECT_GT(line.y(), layout.lineAt(0).y()) << where;
}

TEST(HelpTextLayout, SecondSentenceStartsTheSecondLineAtEveryScale)
{
    // The label width is scaled by the same factor as the font, so the same words should break in
    // the same places at every scale.
    for (const qreal scale : { 1.0, 1.25, 1.5, 2.0, 3.0 }) {
        QTextLayout layout(kInitialHelp, helpFont(scale));
        layOutHelpText(layout, kLabelWidth * scale);
        const std::string where = "scale " + std::to_string(scale);
        expectSecondSentenceStartsLineTwo(layout, where);
        EXPECT_EQ(layout.lineAt(0).textStart(), 0) << where;
        // Only the lines from the second one on are checked against the label width.
        for (int i = 1; i < layout.lineCount(); ++i)
            EXPECT_LE(layout.lineAt(i).naturalTextWidth(), kLabelWidth * scale)
                << where << ", line " << i << " stays within the label";
    }
}

TEST(HelpTextLayout, OnlyARunOfMoreThanTwoBlanksEndsALine)
{
    // The lessons put one blank between words and two after a sentence or a
    // list: they wrap exactly as any word-wrapped label would.
    const std::string_view lessons[] = { kAMinorHelpText, kCMajorHelpText };
    // Each lesson is laid out twice, once by layOutHelpText and once by a plain word-wrapped
    // layout, and the two must start their lines at the same text positions.
    for (const std::string_view lesson : lessons) {
        const QString text = QString::fromLatin1(lesson.data(), qsizetype(lesson.size()));
        QTextLayout ours(text, helpFont(1));
        layOutHelpText(ours, kLabelWidth);
        QTextLayout plain(text, helpFont(1));
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        plain.setTextOption(wrap);
        plain.beginLayout();
        // This is the usual QTextLayout loop: lines are created at the label width until the text
        // runs out and createLine returns an invalid line.
        for (QTextLine line = plain.createLine(); line.isValid(); line = plain.createLine())
            line.setLineWidth(kLabelWidth);
        plain.endLayout();
        // More than one line is required, so that the comparison cannot pass merely because
        // neither layout wraps.
        EXPECT_GT(ours.lineCount(), 1);
        EXPECT_EQ(lineStarts(ours), lineStarts(plain)) << text.toStdString();
    }

    struct Case {
        const char* text;
        QList<int> starts;
    };
    // Each case gives the expected start of every line. In "one   two" the three blanks at
    // positions 3 to 5 end the line, so "two" starts line two at 6. In the longer case the two
    // blanks after "two" keep "three" on that line, and the four blanks at 16 to 19 put "four" on
    // a third line at 20. The trailing blanks in "a   " start no empty line.
    const Case cases[] = {
        { "one two", { 0 } },
        { "one  two", { 0 } },
        { "one   two", { 0, 6 } },
        { "one   two  three    four", { 0, 6, 20 } },
        { "a   ", { 0 } },
    };
    for (const Case& c : cases) {
        QTextLayout layout(QString::fromLatin1(c.text), helpFont(1));
        layOutHelpText(layout, kLabelWidth);
        EXPECT_EQ(lineStarts(layout), c.starts) << c.text;
    }
}

TEST(HelpTextLayout, LinesFollowEachOtherDownTheLabel)
{
    QTextLayout layout(kInitialHelp, helpFont(1));
    layOutHelpText(layout, kLabelWidth);
    ASSERT_GE(layout.lineCount(), 3);
    // Each line's y must equal the sum of the heights of all lines before it, so there is no gap
    // or overlap; for example, with 13-pixel lines the third line sits at 26.
    qreal y = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        EXPECT_DOUBLE_EQ(layout.lineAt(i).y(), y) << "line " << i;
        y += layout.lineAt(i).height();
    }
}

// The label as the window shows it, at the scale the test runs at
// (QT_SCALE_FACTOR).
TEST(HelpLabel, ShowsTheSecondSentenceFromTheLeftOfItsSecondLine)
{
    // The window is shown so that the label has its real geometry and font and can be grabbed.
    MainWindow window;
    window.show();
    ClickableLabel* label = window.help();
    EXPECT_EQ(label->text(), kInitialHelp) << "the caption reads as it was set";
    EXPECT_EQ(label->objectName(), "lblHelp");

    // Giving the label as the paint device makes the layout use the label's own font metrics, so
    // it wraps as the painted label does.
    QTextLayout layout(label->text(), label->font(), label);
    // The contents rectangle leaves out the label's frame and margins.
    layOutHelpText(layout, label->contentsRect().width());
    const std::string where = "dpr " + std::to_string(label->devicePixelRatioF());
    // The ratio must be the one QT_SCALE_FACTOR asks for, which is 1 when the variable is unset.
    EXPECT_DOUBLE_EQ(
        label->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    expectSecondSentenceStartsLineTwo(layout, where);

    // What is painted: ink on the first line only as far as "Technique :",
    // and the second line's ink starting at the left edge.
    const QImage image = label->grab().toImage();
    // The grabbed image is in device pixels, so every logical coordinate below is multiplied by
    // this ratio.
    const qreal ratio = image.devicePixelRatio();
    const QTextLine first = layout.lineAt(0);
    const QTextLine second = layout.lineAt(1);
    const QColor background = label->palette().color(QPalette::Window);
    // inkIn returns the leftmost device-pixel column, within the given logical rectangle clipped
    // to the image, whose colour differs from the window background, or -1 if there is none.
    const auto inkIn = [&](qreal top, qreal bottom, qreal left, qreal right) {
        int leftmost = -1;
        for (int y = int(top * ratio); y < int(bottom * ratio) && y < image.height(); ++y)
            for (int x = int(left * ratio); x < int(right * ratio) && x < image.width(); ++x)
                if (image.pixelColor(x, y) != background && (leftmost < 0 || x < leftmost))
                    leftmost = x;
        return leftmost;
    };
    const qreal techniqueWidth
        = QFontMetricsF(label->font(), label).horizontalAdvance(QStringLiteral("Technique :"));
    // The search starts 2 logical pixels past the width of "Technique :", so any ink found must
    // belong to text after it on the first line.
    EXPECT_EQ(inkIn(first.y(), first.y() + first.height(), techniqueWidth + 2, label->width()), -1)
        << where << ": nothing after \"Technique :\" on the first line";
    const int secondLineInk = inkIn(second.y(), second.y() + second.height(), 0, label->width());
    EXPECT_GE(secondLineInk, 0) << where;
    // The allowed margin is 3 logical pixels in device pixels; for example, at ratio 2 the ink may
    // start at column 6 at most.
    EXPECT_LE(secondLineInk, 3 * ratio) << where << ": \"This\" at the left edge";
}

} // namespace
} // namespace fretlark
