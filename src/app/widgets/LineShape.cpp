// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/LineShape.h"

#include <QPainter>

namespace fretlark {

LineShape::LineShape(const QString& name, const QColor& colour, int widthPx, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
    , width_(widthPx)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LineShape::setLine(const QLine& line)
{
    line_ = line;
    // The widget covers the line's bounding box grown by half its width.
    const int pad = (width_ + 1) / 2 + 1;
    const QRect box = QRect(line.p1(), line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
    setGeometry(box);
    update();
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Thin lines stay crisp; thick ones (arms, strings) get round ends.
    p.setRenderHint(QPainter::Antialiasing, width_ > 3 && line_.dx() != 0 && line_.dy() != 0);
    QPen pen(colour_, width_, Qt::SolidLine, width_ > 3 ? Qt::RoundCap : Qt::FlatCap);
    p.setPen(pen);
    const QPoint offset = -pos();
    p.drawLine(line_.translated(offset));
}

} // namespace fretlark
