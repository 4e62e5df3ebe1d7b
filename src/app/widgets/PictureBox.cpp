// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/PictureBox.h"

#include <QPainter>
#include <QSvgRenderer>

namespace fretlark {

QPixmap renderSvg(const QString& resource, qreal devicePixelRatio, QSize part)
{
    QSvgRenderer renderer(resource);
    const QSize size = renderer.defaultSize();
    if (!part.isValid())
        part = size;
    part = part.boundedTo(size);
    if (part.isEmpty())
        return {};
    QPixmap pixmap(part * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // At its natural size, clipped to the part asked for.
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

PictureBox::PictureBox(const QString& name, const QString& svgResource, QWidget* parent)
    : QWidget(parent)
    , resource_(svgResource)
{
    setObjectName(name);
}

QSize PictureBox::shownSize() const
{
    QRect shown = rect();
    if (const QWidget* parent = parentWidget())
        shown &= parent->rect().translated(-pos());
    if (shown.isEmpty())
        return { 0, 0 };
    return { shown.right() + 1, shown.bottom() + 1 };
}

void PictureBox::setMirrored(bool mirrored)
{
    if (mirrored == mirrored_)
        return;
    mirrored_ = mirrored;
    cache_ = {};
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (mirrored_) {
        // The shown part lies at the far side of the picture: draw it whole.
        if (cache_.isNull() || !qFuzzyCompare(cache_.devicePixelRatio(), devicePixelRatioF()))
            cache_ = renderSvg(resource_, devicePixelRatioF());
        QPainter p(this);
        p.translate(width(), 0);
        p.scale(-1, 1);
        p.drawPixmap(0, 0, cache_);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize shown = shownSize();
    const bool sameDensity = !cache_.isNull() && qFuzzyCompare(cache_.devicePixelRatio(), ratio);
    if (!sameDensity) {
        // Only the part its container shows: the guitar picture reaches beyond
        // the window, the stave picture beyond its box.
        covered_ = shown;
        cache_ = renderSvg(resource_, ratio, covered_);
    } else if (!QRect(QPoint(0, 0), covered_).contains(QRect(QPoint(0, 0), shown))) {
        // More has come into view (the window was enlarged): draw the whole box
        // at once rather than again at every step of the resize.
        covered_ = size();
        cache_ = renderSvg(resource_, ratio, covered_);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, cache_);
}

} // namespace fretlark
