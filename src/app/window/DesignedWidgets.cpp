// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/DesignedWidgets.h"

#include "app/widgets/PictureBox.h"

namespace fretlark {

namespace {

// Labels, lists and buttons each paint from their own palette roles.
void setRoles(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour)
{
    // The palette is copied, changed and set back whole, so roles not listed keep their colours.
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, colour);
    w->setPalette(palette);
}

} // namespace

void setBackground(QWidget* w, const QColor& colour)
{
    // Window, Base and Button together cover labels, lists and buttons. Without auto-fill the
    // palette colour would never be painted behind the widget.
    setRoles(w, { QPalette::Window, QPalette::Base, QPalette::Button }, colour);
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget* w, const QColor& colour)
{
    // Text roles paired with the background roles above, so any widget kind shows its text in the
    // colour.
    setRoles(w, { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }, colour);
}

PictureBox* placedPicture(const ControlDesign& design, const QString& svgResource, QWidget* parent)
{
    // The design's name becomes the object name, which lets controls be found by name.
    auto* picture = new PictureBox(QString::fromLatin1(design.name), svgResource, parent);
    picture->setGeometry(toPixels(design.rect));
    return picture;
}

} // namespace fretlark
