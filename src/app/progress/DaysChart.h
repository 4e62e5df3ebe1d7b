// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/progress/DaysView.h"

#include <QChartView>

#include <vector>

class QLineSeries;
class QDateTimeAxis;
class QValueAxis;

namespace fretlark {

struct DayProgress;

// The days with answers: the share right (left axis, 0 to 100 %) and the
// median answer time (right axis, seconds), one point a day. It is built
// into the chart's module only (see DaysView.h).
class DaysChart : public QChartView, public DaysView {
    Q_OBJECT
public:
    explicit DaysChart(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void setDays(const std::vector<DayProgress>& days) override;

    QLineSeries* rightSeries() const { return right_; }
    QLineSeries* timeSeries() const { return time_; }

private:
    QLineSeries* right_ = nullptr;
    QLineSeries* time_ = nullptr;
    QDateTimeAxis* dayAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    QValueAxis* timeAxis_ = nullptr;
};

} // namespace fretlark
