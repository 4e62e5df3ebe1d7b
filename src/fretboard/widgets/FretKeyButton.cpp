// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/widgets/FretKeyButton.h"

#include "fretboard/widgets/FretboardAccessibility.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace fretlark {

FretKeyButton::FretKeyButton(
    int index, const QColor& background, const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
    , index_(index)
    , background_(background)
{
    // Before anything below announces a change: the toolkit keeps the first
    // accessibility interface made for a widget.
    installFretboardAccessibility();
    setObjectName(QStringLiteral("key(%1)").arg(index));
    setText(caption);
    setCheckable(true);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize FretKeyButton::sizeHint() const { return { 25, 15 }; }

void FretKeyButton::paintEvent(QPaintEvent*)
{
    // Drawn as a classic bevelled push button: raised when up, sunken and
    // shifted by a pixel when down, so that the two states differ at a glance.
    QPainter p(this);
    const QRect r = rect();
    const bool down = isChecked() || isDown();
    const QColor face = down ? background_.darker(135) : background_;
    p.fillRect(r, face);

    const QColor light = down ? QColor(40, 40, 40) : QColor(255, 255, 255);
    const QColor dark = down ? QColor(255, 255, 255) : QColor(40, 40, 40);
    const QColor midDark = down ? face.lighter(120) : face.darker(160);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(midDark);
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);

    p.setPen(QColor(0, 0, 0));
    p.setFont(font());
    const QRect textRect = down ? r.translated(1, 1) : r;
    p.drawText(textRect, Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}

void FretKeyButton::enterEvent(QEnterEvent* event)
{
    // Entries can still be delivered while the window is being closed; a
    // hidden key is not under the pointer.
    if (isVisible()) {
        enteredAt_ = event->position().toPoint();
        emit mouseMoved(index_);
    }
    QAbstractButton::enterEvent(event);
}

void FretKeyButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool sameAsEntry = enteredAt_ == event->position().toPoint();
    enteredAt_.reset();
    if (!sameAsEntry)
        emit mouseMoved(index_);
    QAbstractButton::mouseMoveEvent(event);
}

void FretKeyButton::keyPressEvent(QKeyEvent* event)
{
    // A receiver that takes the key for itself accepts the event; the button
    // then leaves it alone.
    event->ignore();
    emit keyPressed(index_, event);
    if (event->isAccepted())
        return;
    event->accept();
    // Space still flips the key as on any push button.
    QAbstractButton::keyPressEvent(event);
}

void FretKeyButton::keyReleaseEvent(QKeyEvent* event)
{
    emit keyReleased(index_, event);
    QAbstractButton::keyReleaseEvent(event);
}

} // namespace fretlark
