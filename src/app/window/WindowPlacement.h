// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace fretlark {

// Where a top-level window goes on a screen's available area (the screen less
// its panels). A window keeps its size; when it is larger than the area, its
// top-left corner stays on the area, so that its title bar and menu bar can
// still be reached with the mouse.

// Centred on the area when the window fits it.
QPoint centredOnScreen(QSize frame, const QRect& available);

// The preferred top-left corner, moved no more than it takes to bring the
// window onto the area.
QPoint keptOnScreen(QPoint preferred, QSize frame, const QRect& available);

} // namespace fretlark
