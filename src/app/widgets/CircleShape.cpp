// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/CircleShape.h"

#include <QPainter>

namespace fretlark {

CircleShape::CircleShape(const QString& name, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
{
    setObjectName(name);
    // Mouse events pass through to whatever lies beneath, so the circle never takes clicks or
    // hovers from the widgets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CircleShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The diameter is the smaller side and the circle is centred along the longer one: a 40 by 20
    // box gives d = 20 and a circle from x = 10.
    const qreal d = qMin(width(), height());
    const QRectF circle((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    p.drawEllipse(circle);
}

} // namespace fretlark
