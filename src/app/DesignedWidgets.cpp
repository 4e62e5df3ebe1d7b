// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesignedWidgets.h"

#include "fretboard/widgets/PictureBox.h"

namespace fretlark {

// Window, Base and Button all take the colour, so the fill shows whatever kind of widget w is.
// Auto-fill makes the Window role paint.
void setBackground(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// Sets the three text roles to match; the background is left as it is.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    w->setPalette(palette);
}

// Names and places a picture from its design entry; the parent owns it.
PictureBox* placedPicture(const ControlDesign& design, const QString& svgResource, QWidget* parent)
{
    auto* picture = new PictureBox(QString::fromLatin1(design.name), svgResource, parent);
    picture->setGeometry(toPixels(design.rect));
    return picture;
}

} // namespace fretlark
