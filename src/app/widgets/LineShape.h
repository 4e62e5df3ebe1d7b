// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

namespace fretlark {

// A straight line of a given pixel width, drawn over whatever lies under it.
// It takes no part in any event. Its end points are in its parent's pixels.
class LineShape : public QWidget {
    Q_OBJECT
public:
    LineShape(const QString& name, const QColor& colour, int widthPx, QWidget* parent);

    void setLine(const QLine& line);
    QLine line() const { return line_; }
    QColor colour() const { return colour_; }
    int lineWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine line_;
    QColor colour_;
    int width_;
};

} // namespace fretlark
