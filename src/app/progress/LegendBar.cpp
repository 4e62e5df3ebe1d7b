// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/LegendBar.h"

#include "app/qt/SystemColours.h"

#include <QLinearGradient>
#include <QPainter>

namespace fretlark {

namespace {

// Height of the gradient and of the swatch in pixels; the captions go on one line under them.
constexpr int kBarHeight = 12;
// Space between the gradient's right end and the swatch.
constexpr int kGap = 16;
// Caption of the grey swatch. It is also the last item of the accessible description.
const char* const kNotAskedCaption = "not asked yet";

QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

LegendBar::LegendBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("progressLegend"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LegendBar::setStops(std::vector<LegendStop> stops)
{
    stops_ = std::move(stops);
    // A screen reader hears the captions in stop order, then the swatch's caption, for example
    // "faster, your median, slower, not asked yet".
    QStringList captions;
    for (const LegendStop& stop : stops_)
        captions << text(stop.caption);
    captions << QString::fromLatin1(kNotAskedCaption);
    setAccessibleName(QStringLiteral("Legend"));
    setAccessibleDescription(captions.join(QStringLiteral(", ")));
    update();
}

// The height fits the bar, the 2-pixel gap above the captions, one line of text and a few pixels
// to spare.
QSize LegendBar::sizeHint() const { return { 400, kBarHeight + fontMetrics().height() + 6 }; }

void LegendBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics metrics = fontMetrics();
    const QString notAsked = QString::fromLatin1(kNotAskedCaption);
    // The swatch and its caption at the right; the gradient takes the rest.
    const int swatchWidth = metrics.horizontalAdvance(notAsked);
    const QRect swatch(width() - swatchWidth, 0, swatchWidth, kBarHeight);
    // Kept at 0 or more, so a widget narrower than the swatch gives an empty bar rather than a
    // negative width.
    const QRect bar(0, 0, std::max(0, swatch.left() - kGap), kBarHeight);

    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    for (const LegendStop& stop : stops_)
        gradient.setColorAt(stop.position, toQColor(stop.colour));
    p.setPen(QColor(60, 60, 60));
    p.setBrush(gradient);
    // Shrunk by a pixel so the 1-pixel outline falls inside the rectangle.
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.setBrush(toQColor(kNotAskedColour));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));

    p.setPen(palette().color(QPalette::WindowText));
    const int captionTop = kBarHeight + 2;
    const int captionHeight = metrics.height();
    for (const LegendStop& stop : stops_) {
        const QString caption = text(stop.caption);
        const int w = metrics.horizontalAdvance(caption);
        // Each caption under its stop, kept inside the bar.
        int left = bar.left() + int(stop.position * bar.width()) - w / 2;
        left = std::clamp(left, bar.left(), std::max(bar.left(), bar.right() - w));
        p.drawText(QRect(left, captionTop, w, captionHeight), Qt::AlignLeft, caption);
    }
    p.drawText(
        QRect(swatch.left(), captionTop, swatchWidth, captionHeight), Qt::AlignLeft, notAsked);
}

} // namespace fretlark
