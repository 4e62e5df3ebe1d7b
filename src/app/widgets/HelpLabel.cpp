// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/HelpLabel.h"

#include "app/widgets/HelpTextLayout.h"

#include <QPainter>
#include <QTextLayout>

namespace fretlark {

HelpLabel::HelpLabel(QWidget* parent)
    : ClickableLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void HelpLabel::paintEvent(QPaintEvent*)
{
    // The background is filled by the widget itself (auto-fill).
    const QRect area = contentsRect();
    QTextLayout layout(text(), font(), this);
    layOutHelpText(layout, area.width());
    QPainter painter(this);
    painter.setClipRect(area);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

} // namespace fretlark
