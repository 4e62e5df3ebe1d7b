// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/ControlDesign.h"
#include "app/qt/SystemColours.h"
#include "app/window/TwipGeometry.h"

#include <QColor>
#include <QLabel>
#include <QString>

namespace fretlark {

class PictureBox;

// Fills the widget with the colour, whatever kind of widget it is.
void setBackground(QWidget* w, const QColor& colour);
void setTextColour(QWidget* w, const QColor& colour);

// A control named, placed and, where the design fills it, coloured as the
// window design has it.
template <typename Control = QLabel> Control* placed(const ControlDesign& design, QWidget* parent)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(design.name));
    control->setGeometry(toPixels(design.rect));
    if (design.background)
        setBackground(control, toQColor(*design.background));
    return control;
}

// A picture box of the design showing a picture of the program's resources.
PictureBox* placedPicture(const ControlDesign& design, const QString& svgResource, QWidget* parent);

} // namespace fretlark
