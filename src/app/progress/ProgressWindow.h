// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/progress/DaysView.h"
#include "app/progress/ProgressSource.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace fretlark {

class LegendBar;
class ProgressMap;

// What the Progress window takes from outside so that a test drives it; each
// left empty is the real one.
struct ProgressWindowSeams {
    std::function<std::int64_t()> now {}; // wall clock, ms since 1970; empty: the system's
    // The file to export to, or an empty text when the learner cancels; empty:
    // a save dialog starting at the suggested path.
    std::function<QString(QWidget* parent, const QString& suggested)> chooseExportFile {};
};

// The learner's progress under the current tuning: the neck coloured by right
// answers or by answer time, the days, and the weakest questions with the
// answers given instead; the answers are exported as CSV or forgotten from
// here. It is not modal and closes with Esc. Its chart of the days is made by
// `makeDays` (the chart's module: DaysChartModule.h).
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    ProgressWindow(ProgressSource source, bool sharps, MakeDaysView makeDays,
        ProgressWindowSeams seams = {}, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // Reads the report again and shows it.
    void refresh();

    ProgressMap* map() const { return map_; }
    QWidget* daysChart() const { return days_->widget(); }
    QTableWidget* weakestTable() const { return weakest_; }
    QListWidget* confusionList() const { return confusions_; }
    LegendBar* legend() const { return legend_; }
    // "Right answers" and "Answer time": what the map is coloured by.
    QRadioButton* byAccuracy() const { return byAccuracy_; }
    QRadioButton* bySpeed() const { return bySpeed_; }
    QLabel* summary() const { return summary_; }
    // Both tabs' pages: the content, or the label saying there is none.
    QStackedWidget* daysPage() const { return daysPage_; }
    QStackedWidget* weakestPage() const { return weakestPage_; }

    void exportAnswers();
    void forgetProgress();

private:
    QWidget* buildMapArea();
    QWidget* buildDaysPage(MakeDaysView makeDays);
    QWidget* buildWeakestPage();
    QWidget* buildButtons();
    void showReport(const ProgressReport& report);
    void showLegend();
    void showError(const QString& what, const std::string& why);
    std::int64_t now() const;

    ProgressSource source_;
    bool sharps_;
    ProgressWindowSeams seams_;
    std::optional<std::int64_t> learnersMedian_;

    QLabel* summary_ = nullptr;
    QRadioButton* byAccuracy_ = nullptr;
    QRadioButton* bySpeed_ = nullptr;
    ProgressMap* map_ = nullptr;
    LegendBar* legend_ = nullptr;
    QStackedWidget* daysPage_ = nullptr;
    DaysView* days_ = nullptr;
    QStackedWidget* weakestPage_ = nullptr;
    QTableWidget* weakest_ = nullptr;
    QListWidget* confusions_ = nullptr;
    QLabel* exported_ = nullptr;
};

} // namespace fretlark
