// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/SystemColours.h"

#include <QApplication>
#include <QPalette>

namespace fretlark {

QColor toQColor(const Colour& colour)
{
    const QPalette palette = QApplication::palette();
    switch (colour.system) {
    case SystemColour::WindowBackground:
        // The colour behind documents and lists (white on most desktops), not
        // the grey of dialogs.
        return palette.color(QPalette::Active, QPalette::Base);
    case SystemColour::WindowText:
        return palette.color(QPalette::Active, QPalette::WindowText);
    case SystemColour::ActiveTitleBar:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case SystemColour::None:
        break;
    }
    return QColor(colour.r, colour.g, colour.b);
}

} // namespace fretlark
