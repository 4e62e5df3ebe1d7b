// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the chart's module, found by name (kMakeDaysViewSymbol).
#include "app/progress/DaysChart.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT fretlark::DaysView* fretlark_make_days_chart(QWidget* parent)
{
    return new fretlark::DaysChart(parent);
}
