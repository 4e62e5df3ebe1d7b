/*
 * Renders an SVG resource into a pixmap sized for the screen's pixel density, and paints it
 * unscaled from the widget's top-left corner. PictureBox keeps that pixmap and renders again only
 * when the density changes.
 */
#include "fretboard/widgets/PictureBox.h"

#include <QPainter>
#include <QSvgRenderer>

namespace fretlark {

QPixmap renderSvg(const QString& resource, qreal devicePixelRatio)
{
    QSvgRenderer renderer(resource);
    const QSize size = renderer.defaultSize();
    // The pixmap has natural size times ratio in device pixels. Setting its ratio makes the
    // painter treat it as natural size again.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // Parts the picture leaves unpainted stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

PictureBox::PictureBox(const QString& name, const QString& svgResource, QWidget* parent)
    : QWidget(parent)
    , resource_(svgResource)
{
    setObjectName(name);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Drawn once per screen density, on first paint rather than at start-up.
    if (cache_.isNull() || !qFuzzyCompare(cache_.devicePixelRatio(), ratio))
        cache_ = renderSvg(resource_, ratio);
    QPainter p(this);
    p.drawPixmap(0, 0, cache_);
}

} // namespace fretlark
