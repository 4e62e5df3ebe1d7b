#pragma once

#include <QPixmap>
#include <QWidget>

namespace fretlark {

// A borderless box that shows a vector picture at its natural pixel size from
// its top-left corner, clipped to the box and never stretched.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(const QString& name, const QString& svgResource, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    QPixmap cache_;
};

// Renders an SVG resource at its natural size times the device pixel ratio.
QPixmap renderSvg(const QString& resource, qreal devicePixelRatio);

} // namespace fretlark
