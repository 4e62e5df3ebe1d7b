// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listen/CentsMeter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace fretlark {

CentsMeter::CentsMeter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("centsMeter");
    setMinimumSize(200, 40);
    setAccessibleName(tr("Cents off the note"));
}

void CentsMeter::setCents(std::optional<double> cents)
{
    cents_ = cents;
    setAccessibleDescription(cents ? tr("%1 cents").arg(std::lround(*cents)) : tr("nothing heard"));
    update();
}

int CentsMeter::needleX() const
{
    // A missing reading counts as 0, and anything past ±50 is held at the end of the bar. For
    // example, with width 216 the span is 216 - 16 = 200 px, so +25 cents gives 8 + round(75 / 100
    // * 200) = 158.
    const double c = std::clamp(cents_.value_or(0), -50.0, 50.0);
    const int margin = 8;
    return margin + int(std::lround((c + 50) / 100 * (width() - 2 * margin)));
}

QSize CentsMeter::sizeHint() const { return { 320, 56 }; }

void CentsMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int margin = 8;
    const int mid = height() / 2;
    const QColor line = palette().color(QPalette::WindowText);
    p.setPen(QPen(line, 1));
    p.drawLine(margin, mid, width() - margin, mid);
    for (int c = -50; c <= 50; c += 10) {
        // Integer arithmetic multiplies before dividing, so the ticks spread over the full span;
        // they can sit a pixel off from needleX, which rounds.
        const int x = margin + (c + 50) * (width() - 2 * margin) / 100;
        // Half-lengths of the ticks: the centre tick is nearly full height, the ±50 ends get half
        // of mid, and the others a third. With height 56 (mid 28) that is 24, 14 and 9 px.
        const int tick = c == 0 ? mid - 4 : (c % 50 == 0 ? mid / 2 : mid / 3);
        p.drawLine(x, mid - tick, x, mid + tick);
    }
    if (!cents_)
        return;
    // Judged on the unclamped value, so a reading of 80 cents is amber with the needle held at the
    // +50 end.
    const bool inTune = std::abs(*cents_) <= kInTuneCents;
    p.setPen(
        QPen(inTune ? QColor(0, 160, 60) : QColor(220, 140, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(needleX(), 4, needleX(), height() - 4);
}

} // namespace fretlark
