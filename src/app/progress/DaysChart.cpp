// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/DaysChart.h"

#include "app/progress/ProgressColours.h"
#include "app/qt/SystemColours.h"
#include "practice/ProgressReport.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace fretlark {

namespace {

// Milliseconds in a day, 24 × 60 × 60 × 1000 = 86,400,000. It puts each point at its day's noon
// and stretches the axis one day past the last day's start.
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
// Up to 60 days the points get dots; from 61 days on only the lines are drawn.
constexpr std::size_t kMostDaysWithDots = 60;

// A line series drawn with a 2-pixel pen in the given colour, dots on. The chart takes it over
// once it is added with addSeries.
QLineSeries* makeSeries(const QString& name, const Colour& colour)
{
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPointsVisible(true);
    QPen pen(toQColor(colour));
    pen.setWidth(2);
    series->setPen(pen);
    return series;
}

} // namespace

DaysChart::DaysChart(QWidget* parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("daysChart"));
    setAccessibleName(QStringLiteral("Right answers and median answer time by day"));
    setRenderHint(QPainter::Antialiasing);

    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    right_ = makeSeries(QStringLiteral("Right"), kStrongColour);
    time_ = makeSeries(QStringLiteral("Median answer time"), Colour::rgb(40, 90, 200));
    chart->addSeries(right_);
    chart->addSeries(time_);

    // Each axis is handed to the chart by addAxis below, so the chart owns them, just as it owns
    // the series.
    dayAxis_ = new QDateTimeAxis;
    dayAxis_->setFormat(QStringLiteral("d MMM"));
    rightAxis_ = new QValueAxis;
    rightAxis_->setRange(0, 100);
    rightAxis_->setLabelFormat(QStringLiteral("%d %%"));
    rightAxis_->setTitleText(QStringLiteral("Right"));
    timeAxis_ = new QValueAxis;
    timeAxis_->setLabelFormat(QStringLiteral("%.1f s"));
    timeAxis_->setTitleText(QStringLiteral("Median time"));
    chart->addAxis(dayAxis_, Qt::AlignBottom);
    chart->addAxis(rightAxis_, Qt::AlignLeft);
    chart->addAxis(timeAxis_, Qt::AlignRight);
    // Both series share the day axis, and each has its own value axis. A series is attached only
    // after it and the axis are both in the chart.
    right_->attachAxis(dayAxis_);
    right_->attachAxis(rightAxis_);
    time_->attachAxis(dayAxis_);
    time_->attachAxis(timeAxis_);
    setChart(chart); // the view owns the chart
}

void DaysChart::setDays(const std::vector<DayProgress>& days)
{
    QList<QPointF> right;
    QList<QPointF> time;
    // The largest median in seconds, used to size the time axis. It stays 0 when no day has a
    // timed answer, which gives the 1-second floor below.
    double slowest = 0;
    for (const DayProgress& day : days) {
        // Noon of the day, so that the point sits in the middle of its date.
        const double x = double(day.dayStartMs + kDayMs / 2);
        // Days without attempts get no point on the "right" line, so there is no division by zero.
        // For example, 7 right of 8 gives 87.5.
        if (day.attempts > 0)
            right.append({ x, 100.0 * day.right / day.attempts });
        // Days without a median get no time point, so the two lines need not have the same days.
        if (day.medianMs) {
            const double seconds = double(*day.medianMs) / 1000.0;
            time.append({ x, seconds });
            slowest = std::max(slowest, seconds);
        }
    }
    right_->replace(right);
    time_->replace(time);
    // Dots help to find a few days; over months they only crowd the lines
    // and slow the drawing.
    const bool dots = days.size() <= kMostDaysWithDots;
    right_->setPointsVisible(dots);
    time_->setPointsVisible(dots);
    // With no days both lines are emptied, but the axes keep the ranges they had before.
    if (days.empty())
        return;
    // One day's answers still get an axis a day wide.
    dayAxis_->setRange(QDateTime::fromMSecsSinceEpoch(days.front().dayStartMs),
        QDateTime::fromMSecsSinceEpoch(days.back().dayStartMs + kDayMs));
    // The tick count is the number of days plus one, kept from 2 to 7. One day gives 2 ticks (its
    // start and end), 3 days give 4, and 10 days give 7.
    dayAxis_->setTickCount(int(std::clamp<std::size_t>(days.size() + 1, 2, 7)));
    // The axis reaches 10 % above the slowest day, at least to 1 s. For example, 2.4 s gives 0 to
    // 2.64 before applyNiceNumbers widens it to round figures.
    timeAxis_->setRange(0, std::max(1.0, slowest * 1.1));
    timeAxis_->applyNiceNumbers();
}

} // namespace fretlark
