// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace fretlark {

// The about window's picture: the guitar with a name lettered above its neck.
// The drawing carries no lettering of its own; the name is lettered over it
// when it is rendered, so the picture always names the maker the program was
// built for.
class AboutPicture : public QWidget {
    Q_OBJECT
public:
    AboutPicture(const QString& name, const QString& lettering, QWidget* parent);

    QString lettering() const { return lettering_; }

    // The picture at its natural size times the pixel ratio; an empty
    // lettering gives the bare drawing.
    static QImage render(const QString& lettering, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString lettering_;
    QPixmap cache_;
};

} // namespace fretlark
