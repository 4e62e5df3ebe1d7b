// SPDX-License-Identifier: GPL-3.0-or-later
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

    // Drawn flipped left to right, for the left-handed guitar.
    void setMirrored(bool mirrored);
    bool mirrored() const { return mirrored_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The box's extent from its top-left corner that its container shows.
    QSize shownSize() const;

    QString resource_;
    QPixmap cache_;
    QSize covered_; // the extent cache_ was drawn for
    bool mirrored_ = false;
};

// Renders an SVG resource at its natural size times the device pixel ratio;
// with a valid part, only that much of it from its top-left corner.
QPixmap renderSvg(const QString& resource, qreal devicePixelRatio, QSize part = {});

} // namespace fretlark
