// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/HelpTextLayout.h"

#include <QTextLayout>

namespace fretlark {

namespace {

constexpr int kLongestSpacing = 2; // blanks

// The end of the first run of more than kLongestSpacing blanks that starts in
// [from, to), or -1.
int fillingRunEnd(const QString& text, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (text[i] != QLatin1Char(' '))
            continue;
        int end = i;
        while (end < text.size() && text[end] == QLatin1Char(' '))
            ++end;
        if (end - i > kLongestSpacing)
            return end;
        i = end;
    }
    return -1;
}

} // namespace

void layOutHelpText(QTextLayout& layout, qreal width)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);

    const QString text = layout.text();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Blanks at a line's end hang past its width, so the whole run fits
        // on the line it starts on, and the line ends after it.
        const int start = line.textStart();
        const int runEnd = fillingRunEnd(text, start, start + line.textLength());
        if (runEnd > 0 && runEnd < start + line.textLength())
            line.setNumColumns(runEnd - start);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

} // namespace fretlark
