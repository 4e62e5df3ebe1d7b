// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/progress/ProgressColours.h"
#include "practice/Place.h"
#include "practice/ProgressReport.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <map>

namespace fretlark {

class MapKey;

// The neck as a map of progress: the guitar picture's neck with its strings
// and frets as the main window draws them, enlarged, and over it a key for
// each place coloured by how well it is known. Each key's tooltip and
// accessible description carry its figures.
class ProgressMap : public QWidget {
    Q_OBJECT
public:
    // The neck is shown this many times its size in the main window.
    static constexpr double kScale = 1.5;

    explicit ProgressMap(QWidget* parent = nullptr);

    // The note names spell with sharps, else with flats.
    void setReport(const ProgressReport& report, bool sharps, std::int64_t nowMs);
    void setMeasure(MapMeasure measure);
    MapMeasure measure() const { return measure_; }

    // The key of a place, for tests and screen readers' order.
    MapKey* key(Place place) const;
    QColor keyColour(Place place) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void recolour();

    std::map<Place, MapKey*> keys_;
    std::map<Place, PlaceProgress> progress_;
    std::optional<std::int64_t> learnersMedian_;
    MapMeasure measure_ = MapMeasure::Accuracy;
    QPixmap neck_; // the picture, strings and frets, drawn once
};

// One key of the map: a coloured face with the note's name.
class MapKey : public QWidget {
    Q_OBJECT
public:
    MapKey(Place place, QWidget* parent);

    Place place() const { return place_; }
    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);
    void setNote(const QString& note);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Place place_;
    QColor colour_;
    QString note_;
};

} // namespace fretlark
