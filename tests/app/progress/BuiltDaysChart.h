// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShellFixture.h"
#include "app/progress/DaysChartModule.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <gtest/gtest.h>

namespace fretlark::test {

// The chart's module as built, loaded as the program loads it.
inline MakeDaysView builtDaysChart()
{
    const DaysChartModule module = loadDaysChartModule(builtDaysChartModule());
    EXPECT_NE(module.make, nullptr) << module.error.toStdString();
    return module.make;
}

// One of the chart's lines by its name in the legend; null: none such.
inline QLineSeries* daysLine(QWidget* chart, const QString& name)
{
    auto* view = qobject_cast<QChartView*>(chart);
    if (!view)
        return nullptr;
    for (QAbstractSeries* series : view->chart()->series())
        if (series->name() == name)
            return qobject_cast<QLineSeries*>(series);
    return nullptr;
}

} // namespace fretlark::test
