// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/ProgressMap.h"

#include "app/design/DrawnFretboard.h"
#include "app/design/FretKeyDesign.h"
#include "app/progress/ProgressText.h"
#include "app/qt/FontMapping.h"
#include "app/qt/SystemColours.h"
#include "app/window/TwipGeometry.h"
#include "fretboard/KeyLayout.h"
#include "practice/NoteName.h"

#include <QPainter>
#include <QSvgRenderer>

namespace fretlark {

namespace {

// The part of the main window's client area the map shows, in twips: the
// open-string keys to the 12th fret, the 1st string's keys to the fret markers.
constexpr TwipRect kNeck { 2520, 4380, 7200, 2040 };

// Turns the UTF-8 text of the shared code into a QString.
QString text(const std::string& s) { return QString::fromStdString(s); }

// Maps a rectangle in the main window's pixels onto this widget. The neck's top-left becomes the
// origin and everything grows by kScale. For example, a key 10 pixels right of the neck's left
// edge and 20 pixels wide lands 15 pixels in and is 30 pixels wide.
QRect scaled(const QRect& pixels)
{
    const QRect neck = toPixels(kNeck);
    const QRectF r = QRectF(pixels.translated(-neck.topLeft()));
    return QRectF(r.topLeft() * ProgressMap::kScale, r.size() * ProgressMap::kScale).toRect();
}

QPixmap drawNeck(qreal ratio)
{
    const QRect neck = toPixels(kNeck);
    const QSize size = (QSizeF(neck.size()) * ProgressMap::kScale).toSize();
    // The pixmap has the device's pixel count, and its ratio is set to match, so it paints at the
    // logical size and stays sharp on scaled screens.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // White shows wherever the picture is transparent.
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer picture(QStringLiteral(":/pictures/background.svg"));
    // The view box is the neck's rectangle in the main window's pixels, so only that part of the
    // picture is stretched over the pixmap.
    picture.setViewBox(QRectF(neck));
    picture.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));

    // The strings, nut and frets in the main window's pixels, enlarged.
    p.scale(ProgressMap::kScale, ProgressMap::kScale);
    // The translate comes after the scale, so a point is first moved by the neck's offset and then
    // enlarged, as in scaled(). This keeps the lines over the keys.
    p.translate(-neck.topLeft());
    for (const DrawnLine& line : fretboardLines()) {
        p.setPen(QPen(toQColor(line.colour), line.widthPx, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(toPixels(line.line));
    }
    p.setFont(toQFont(kFretMarkerFont));
    p.setPen(toQColor(kNutBlue));
    for (const FretMarker& marker : fretMarkers())
        p.drawText(toPixels(marker.rect), Qt::AlignLeft | Qt::AlignTop,
            QString::fromLatin1(kFretMarkerCaption));
    // ProgressMap keeps this pixmap and reuses it until the screen's pixel ratio changes.
    return pixmap;
}

} // namespace

MapKey::MapKey(Place place, QWidget* parent)
    : QWidget(parent)
    , place_(place)
{
    // The object name comes from the string and fret, for example "progressKey_s3f5".
    setObjectName(QStringLiteral("progressKey_s%1f%2").arg(place.string).arg(place.fret));
    // Keys take focus from Tab only, not from a click.
    setFocusPolicy(Qt::TabFocus);
}

void MapKey::setColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

void MapKey::setNote(const QString& note)
{
    note_ = note;
    update();
}

void MapKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel outline falls on whole pixels.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(colour_);
    p.drawRoundedRect(face, 3, 3);
    // Dark letters on light faces, white on dark ones.
    const bool light = colour_.lightnessF() > 0.55;
    p.setPen(light ? Qt::black : Qt::white);
    QFont font = p.font();
    font.setBold(true);
    // The letters are 11/20 of the key's height and at least 8 pixels. For example, a 30-pixel key
    // gets 16 pixels.
    font.setPixelSize(std::max(8, height() * 11 / 20));
    p.setFont(font);
    p.drawText(rect(), Qt::AlignCenter, note_);
    // The focus ring is drawn a pixel inside the outline in the palette's highlight colour.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(1, 1, -1, -1), 3, 3);
    }
}

ProgressMap::ProgressMap(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("progressMap"));
    setAccessibleName(QStringLiteral("The neck"));
    // The size is fixed to the enlarged neck, so the keys placed through scaled() line up with the
    // picture drawn in paintEvent.
    setFixedSize(sizeHint());
    // The keys in the order a reader goes through the neck: string by string,
    // from the open string up.
    for (int string = 1; string <= kStringCount; ++string)
        for (int fret = 0; fret < kFretCount; ++fret) {
            const Place place { string, fret };
            const FretKey* design = findFretKey(place.keyIndex());
            // Places without a key in the design get no MapKey, and key() returns nullptr for
            // them.
            if (!design)
                continue;
            auto* key = new MapKey(place, this);
            // A pixel in from each side: the design's keys from the 9th fret up
            // overlap their neighbours by a pixel, which the enlarged faces
            // would show.
            key->setGeometry(scaled(toPixels(fretKeyLook(*design).rect)).adjusted(1, 0, -1, 0));
            keys_[place] = key;
        }
}

QSize ProgressMap::sizeHint() const { return (QSizeF(toPixels(kNeck).size()) * kScale).toSize(); }

MapKey* ProgressMap::key(Place place) const
{
    const auto it = keys_.find(place);
    // Null for a place the map has no key for.
    return it == keys_.end() ? nullptr : it->second;
}

QColor ProgressMap::keyColour(Place place) const
{
    const MapKey* k = key(place);
    // An invalid QColor when the place has no key.
    return k ? k->colour() : QColor();
}

void ProgressMap::setReport(const ProgressReport& report, bool sharps, std::int64_t nowMs)
{
    // The table is rebuilt from scratch, so places missing from the new report turn grey again. If
    // a place appears twice, its last entry wins.
    progress_.clear();
    for (const PlaceProgress& place : report.places)
        progress_[place.place] = place;
    // Kept so that setMeasure can recolour without the report.
    learnersMedian_ = learnersMedianMs(report);
    for (const auto& [place, key] : keys_) {
        // Note names follow the report's tuning, so each key names the pitch it plays.
        const int midi = placeMidiNote(place, report.tuning);
        const std::string note = noteName(pitchClassOf(midi), sharps).text();
        const auto it = progress_.find(place);
        const PlaceProgress* progress = it == progress_.end() ? nullptr : &it->second;
        const QString summary = text(placeSummary(place, note, progress, nowMs));
        key->setNote(text(note));
        key->setToolTip(summary);
        key->setAccessibleName(text(placeTitle(place, note)));
        key->setAccessibleDescription(summary);
    }
    // Colours last, after every key has its note and texts.
    recolour();
}

void ProgressMap::setMeasure(MapMeasure measure)
{
    // A change of measure only recolours the keys; notes, tooltips and descriptions stay as they
    // are.
    measure_ = measure;
    recolour();
}

void ProgressMap::recolour()
{
    for (const auto& [place, key] : keys_) {
        const auto it = progress_.find(place);
        const PlaceProgress* progress = it == progress_.end() ? nullptr : &it->second;
        key->setColour(toQColor(placeColour(progress, measure_, learnersMedian_)));
    }
}

void ProgressMap::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The neck is drawn on the first paint and again when the widget's pixel ratio changes, for
    // example on a move to a screen with another scale.
    if (neck_.isNull() || !qFuzzyCompare(neck_.devicePixelRatio(), ratio))
        neck_ = drawNeck(ratio);
    QPainter p(this);
    // The keys are child widgets, so they paint over the neck.
    p.drawPixmap(0, 0, neck_);
}

} // namespace fretlark
