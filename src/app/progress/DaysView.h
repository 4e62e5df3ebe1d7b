// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class QWidget;

namespace fretlark {

struct DayProgress;

// The chart of the days as the Progress window uses it. The chart itself
// (DaysChart) is the program's only use of Qt Charts, which brings OpenGL
// along; it is built as a module of its own and loaded the first time the
// window is made (DaysChartModule.h), so that a start without it loads
// neither.
class DaysView {
public:
    // The chart's widget, owned by its parent.
    virtual QWidget* widget() = 0;
    virtual void setDays(const std::vector<DayProgress>& days) = 0;

protected:
    ~DaysView() = default; // the widget's parent deletes it
};

// Makes a chart as a child of `parent`.
using MakeDaysView = DaysView* (*)(QWidget* parent);

// The module's one exported function, a MakeDaysView.
inline constexpr char kMakeDaysViewSymbol[] = "fretlark_make_days_chart";

} // namespace fretlark
