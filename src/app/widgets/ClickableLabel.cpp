// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/ClickableLabel.h"

#include <QMouseEvent>

namespace fretlark {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the left button is released inside the label, so pressing, dragging
    // out and releasing emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace fretlark
