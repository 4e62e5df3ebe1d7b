// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/progress/DaysView.h"

#include <QString>
#include <QStringList>

namespace fretlark {

// The chart's module loaded, or why not.
struct DaysChartModule {
    MakeDaysView make = nullptr; // null: not loaded
    QString error; // for the learner, when not loaded
};

// Where the program looks for the chart's module: next to the program (as
// built) and in its installed folder, found from the program's own folder so
// that an installed tree can move as a whole.
QStringList daysChartPlaces();

// Loads the chart's module from `path`, or when it is empty from the first of
// daysChartPlaces() that is there. A module stays loaded for the process's
// life, as the charts it makes need its code.
DaysChartModule loadDaysChartModule(const QString& path = {});

} // namespace fretlark
