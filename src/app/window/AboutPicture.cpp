// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/AboutPicture.h"

#include "app/widgets/PictureBox.h"

#include <QFontMetricsF>
#include <QPainter>

namespace fretlark {

namespace {

const char* const kDrawing = ":/pictures/about.svg";

// The lettering's style, in the drawing's pixels: a bold italic serif centred
// above the neck, with a pale shadow down and to the right.
constexpr qreal kCentreX = 460;
constexpr qreal kBaseline = 138;
constexpr int kPixelSize = 29;
constexpr int kSmallestPixelSize = 13;
// The free space above the neck, between the body and the tuning pegs: a long
// name is set smaller to stay within it.
constexpr qreal kWidestLettering = 240;
constexpr QPointF kShadowOffset { 2, 2 };
constexpr QRgb kInk = 0x5b4ea3;
constexpr QRgb kShadow = 0xd9d2f3;

QFont letteringFont(int pixelSize)
{
    QFont font(QStringLiteral("serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

void paintLettering(QPainter& painter, const QString& text)
{
    int pixelSize = kPixelSize;
    while (pixelSize > kSmallestPixelSize
        && QFontMetricsF(letteringFont(pixelSize)).horizontalAdvance(text) > kWidestLettering)
        --pixelSize;
    const QFont font = letteringFont(pixelSize);
    // Still too wide at the smallest size: cut short rather than run off the picture.
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, kWidestLettering);
    const QPointF origin(kCentreX - metrics.horizontalAdvance(shown) / 2, kBaseline);

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kShadow));
    painter.drawText(origin + kShadowOffset, shown);
    painter.setPen(QColor::fromRgb(kInk));
    painter.drawText(origin, shown);
}

} // namespace

AboutPicture::AboutPicture(const QString& name, const QString& lettering, QWidget* parent)
    : QWidget(parent)
    , lettering_(lettering)
{
    setObjectName(name);
}

QImage AboutPicture::render(const QString& lettering, qreal devicePixelRatio)
{
    QImage image = renderSvg(QString::fromLatin1(kDrawing), devicePixelRatio).toImage();
    if (!lettering.isEmpty()) {
        QPainter painter(&image);
        paintLettering(painter, lettering);
    }
    return image;
}

void AboutPicture::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || !qFuzzyCompare(cache_.devicePixelRatio(), ratio))
        cache_ = QPixmap::fromImage(render(lettering_, ratio));
    QPainter(this).drawPixmap(0, 0, cache_);
}

} // namespace fretlark
