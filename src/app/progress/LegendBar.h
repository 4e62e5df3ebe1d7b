// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/progress/ProgressColours.h"

#include <QWidget>

#include <vector>

namespace fretlark {

// The map's legend: the colours' gradient with its captions under it, and a
// swatch for the keys not asked yet.
class LegendBar : public QWidget {
    Q_OBJECT
public:
    explicit LegendBar(QWidget* parent = nullptr);

    void setStops(std::vector<LegendStop> stops);
    const std::vector<LegendStop>& stops() const { return stops_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<LegendStop> stops_;
};

} // namespace fretlark
