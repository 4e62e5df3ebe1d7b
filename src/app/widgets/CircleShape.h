// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace fretlark {

// A solid filled circle centred in its box, its diameter the box's smaller
// side. It takes no part in any event.
class CircleShape : public QWidget {
    Q_OBJECT
public:
    CircleShape(const QString& name, const QColor& colour, QWidget* parent);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

} // namespace fretlark
