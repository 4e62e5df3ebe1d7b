// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WindowPlacement.h"

#include <algorithm>

namespace fretlark {

namespace {

// One axis: inside [low, low + room) if the length fits, else at low.
int keptInside(int preferred, int length, int low, int room)
{
    return std::max(low, std::min(preferred, low + room - length));
}

} // namespace

QPoint centredOnScreen(QSize frame, const QRect& available)
{
    const QPoint centred(available.left() + (available.width() - frame.width()) / 2,
        available.top() + (available.height() - frame.height()) / 2);
    return keptOnScreen(centred, frame, available);
}

QPoint keptOnScreen(QPoint preferred, QSize frame, const QRect& available)
{
    return { keptInside(preferred.x(), frame.width(), available.left(), available.width()),
        keptInside(preferred.y(), frame.height(), available.top(), available.height()) };
}

} // namespace fretlark
