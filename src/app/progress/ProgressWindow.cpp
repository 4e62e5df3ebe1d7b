// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/ProgressWindow.h"

#include "app/progress/LegendBar.h"
#include "app/progress/ProgressMap.h"
#include "app/progress/ProgressText.h"
#include "platform/MessageBoxSink.h"
#include "practice/ProgressReport.h"

#include <QButtonGroup>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace fretlark {

namespace {

// Converts std::string to QString, read as UTF-8.
QString text(const std::string& s) { return QString::fromStdString(s); }

// One caption for the window title and both message boxes, so they match.
QString caption()
{
    return QStringLiteral("Progress – %1").arg(QLatin1String(identity::kProgramName));
}

// Disabled so the text shows greyed; both tabs put this label second in their stack, at index 1.
QLabel* emptyLabel(const QString& words, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setEnabled(false);
    return label;
}

QTableWidgetItem* cell(const QString& words, bool number)
{
    auto* item = new QTableWidgetItem(words);
    // Selectable but not editable, on top of the table's NoEditTriggers.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Shared by the empty pages of both tabs.
const QString kNoAnswers = QStringLiteral(
    "No answers kept yet. Practise from the Practice menu and your progress shows here.");

} // namespace

// Builds the map area, the two tabs and the button row, then refreshes; refresh must come after
// every build step because showReport writes to the summary, map, legend, chart, table and list
// those steps create.
ProgressWindow::ProgressWindow(ProgressSource source, bool sharps, MakeDaysView makeDays,
    ProgressWindowSeams seams, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , source_(std::move(source))
    , sharps_(sharps)
    , seams_(std::move(seams))
{
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(caption());
    // Closing destroys the window, and with it its copies of the source and seams.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false); // only the main window ends the program

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildMapArea());
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("progressTabs"));
    tabs->addTab(buildDaysPage(makeDays), QStringLiteral("&Days"));
    tabs->addTab(buildWeakestPage(), QStringLiteral("&Weakest first"));
    layout->addWidget(tabs, 1);
    layout->addWidget(buildButtons());

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Filled before measuring, so the size hint below accounts for the content shown.
    refresh();
    // Room for the chart and the table, within the screen the main window is
    // on and leaving a tenth of its height for the title bar and frame: at
    // twice the scale a small screen has little height to spare.
    QSize size(sizeHint().width(), sizeHint().height() + 160);
    // The parent's screen, else the primary one; with no screen at all the size is not bounded.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        // On a 1920 × 1080 screen, say, the height stops at 1080 * 9 / 10 = 972 pixels.
        size = size.boundedTo(QSize(room.width(), room.height() * 9 / 10));
    }
    // The minimum size wins over the screen bound, so even a small screen gets a window that holds
    // every control.
    resize(size.expandedTo(minimumSizeHint()));
}

ProgressWindow::~ProgressWindow() = default;

QWidget* ProgressWindow::buildMapArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    summary_ = new QLabel(area);
    summary_->setObjectName(QStringLiteral("progressSummary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(summary_, 1);
    top->addWidget(new QLabel(QStringLiteral("Colour by:"), area));
    byAccuracy_ = new QRadioButton(QStringLiteral("&Right answers"), area);
    byAccuracy_->setObjectName(QStringLiteral("progressByAccuracy"));
    bySpeed_ = new QRadioButton(QStringLiteral("Answer &time"), area);
    bySpeed_->setObjectName(QStringLiteral("progressBySpeed"));
    // Checked before the connection below is made, so the handler does not run during
    // construction.
    byAccuracy_->setChecked(true);
    auto* group = new QButtonGroup(area);
    group->addButton(byAccuracy_);
    group->addButton(bySpeed_);
    top->addWidget(byAccuracy_);
    top->addWidget(bySpeed_);
    layout->addLayout(top);

    // Made before the legend because the legend takes the map's width at this moment; a later
    // change of the map's width does not reach the legend.
    map_ = new ProgressMap(area);
    layout->addWidget(map_, 0, Qt::AlignHCenter);
    legend_ = new LegendBar(area);
    legend_->setFixedWidth(map_->width());
    layout->addWidget(legend_, 0, Qt::AlignHCenter);

    // The two buttons share an exclusive group, so choosing Answer time unchecks Right answers and
    // this one handler sees checked false and switches to Speed.
    connect(byAccuracy_, &QRadioButton::toggled, this, [this](bool checked) {
        map_->setMeasure(checked ? MapMeasure::Accuracy : MapMeasure::Speed);
        // The legend's stops depend on the measure, so they are redone at each switch.
        showLegend();
    });
    return area;
}

QWidget* ProgressWindow::buildDaysPage(MakeDaysView makeDays)
{
    daysPage_ = new QStackedWidget(this);
    daysPage_->setObjectName(QStringLiteral("progressDays"));
    // makeDays is given the stack to make the chart in.
    days_ = makeDays(daysPage_);
    // A chart still reads at this height; what the window needs beside the
    // map then fits a small screen at twice the scale.
    days_->widget()->setMinimumSize(240, 120);
    // The chart goes in at index 0 and the empty label at index 1; showReport picks between them
    // by those indices.
    daysPage_->addWidget(days_->widget());
    daysPage_->addWidget(emptyLabel(kNoAnswers, daysPage_));
    return daysPage_;
}

QWidget* ProgressWindow::buildWeakestPage()
{
    weakestPage_ = new QStackedWidget(this);
    weakestPage_->setObjectName(QStringLiteral("progressWeakest"));

    auto* content = new QWidget(weakestPage_);
    auto* layout = new QHBoxLayout(content);
    // Five columns: question, answers, missed, right share and median time; the loop below sizes
    // all but the first to their contents while the question column takes the rest.
    weakest_ = new QTableWidget(0, 5, content);
    weakest_->setObjectName(QStringLiteral("progressWeakestTable"));
    weakest_->setAccessibleName(QStringLiteral("Weakest questions"));
    weakest_->setHorizontalHeaderLabels({ QStringLiteral("Question"), QStringLiteral("Answers"),
        QStringLiteral("Missed"), QStringLiteral("Right"), QStringLiteral("Median time") });
    weakest_->verticalHeader()->hide();
    weakest_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    weakest_->setSelectionBehavior(QAbstractItemView::SelectRows);
    weakest_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 5; ++column)
        weakest_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The table and the list share the row's width five to two.
    layout->addWidget(weakest_, 5);

    auto* instead = new QVBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Answered &instead"), content);
    confusions_ = new QListWidget(content);
    confusions_->setObjectName(QStringLiteral("progressConfusions"));
    confusions_->setAccessibleName(QStringLiteral("Answers given instead"));
    // The heading's &i shortcut then moves focus to the list.
    heading->setBuddy(confusions_);
    instead->addWidget(heading);
    instead->addWidget(confusions_);
    layout->addLayout(instead, 2);

    weakestPage_->addWidget(content);
    weakestPage_->addWidget(emptyLabel(kNoAnswers, weakestPage_));
    return weakestPage_;
}

QWidget* ProgressWindow::buildButtons()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* exportButton = new QPushButton(QStringLiteral("&Export CSV…"), row);
    exportButton->setObjectName(QStringLiteral("progressExport"));
    auto* forgetButton = new QPushButton(QStringLiteral("&Forget progress…"), row);
    forgetButton->setObjectName(QStringLiteral("progressForget"));
    exported_ = new QLabel(row);
    exported_->setObjectName(QStringLiteral("progressExported"));
    auto* closeButton = new QPushButton(QStringLiteral("&Close"), row);
    closeButton->setObjectName(QStringLiteral("progressClose"));
    layout->addWidget(exportButton);
    layout->addWidget(forgetButton);
    layout->addWidget(exported_, 1);
    layout->addWidget(closeButton);
    connect(exportButton, &QPushButton::clicked, this, &ProgressWindow::exportAnswers);
    connect(forgetButton, &QPushButton::clicked, this, &ProgressWindow::forgetProgress);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

std::int64_t ProgressWindow::now() const
{
    // The seam's clock when one is given, so a test fixes the "last seen" texts and the export's
    // date.
    return seams_.now ? seams_.now() : QDateTime::currentMSecsSinceEpoch();
}

void ProgressWindow::refresh()
{
    ProgressReport report;
    std::string error;
    // A missing report function, or one that throws, leaves the report default-constructed.
    try {
        if (source_.report)
            report = source_.report();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The error is written after showReport, since showReport sets the summary too and would
    // otherwise overwrite it.
    showReport(report);
    if (!error.empty())
        summary_->setText(
            QStringLiteral("The kept answers could not be read: %1").arg(text(error)));
}

void ProgressWindow::showReport(const ProgressReport& report)
{
    // No answers means zero or fewer; the count is shown with the locale's digit grouping.
    const bool none = report.answers <= 0;
    summary_->setText(none ? QStringLiteral("No answers kept yet")
                           : QStringLiteral("%1 answers, tuning %2")
                                 .arg(QLocale().toString(report.answers), text(report.tuning)));

    map_->setReport(report, sharps_, now());
    // Kept before showLegend, which reads it, and reused when the measure is switched later.
    learnersMedian_ = learnersMedianMs(report);
    showLegend();

    days_->setDays(report.days);
    // Index 1 is the no-answers label, shown when the report has no days.
    daysPage_->setCurrentIndex(report.days.empty() ? 1 : 0);

    // Setting the row count first drops rows left from an earlier, longer report; each setItem
    // hands the new cell to the table.
    weakest_->setRowCount(int(report.weakest.size()));
    for (int row = 0; row < int(report.weakest.size()); ++row) {
        const WeakSpot& spot = report.weakest[std::size_t(row)];
        weakest_->setItem(row, 0, cell(text(spot.label), false));
        weakest_->setItem(row, 1, cell(QString::number(spot.attempts), true));
        weakest_->setItem(row, 2, cell(QString::number(spot.wrong), true));
        weakest_->setItem(
            row, 3, cell(text(percentText(spot.attempts - spot.wrong, spot.attempts)), true));
        weakest_->setItem(
            row, 4, cell(spot.medianMs ? text(secondsText(*spot.medianMs)) : QString(), true));
    }
    // Cleared first so a refresh does not append to the old list.
    confusions_->clear();
    for (const Confusion& confusion : report.confusions)
        confusions_->addItem(text(confusionText(confusion)));
    // The empty label shows only when both the table and the list would be empty.
    weakestPage_->setCurrentIndex(report.weakest.empty() && report.confusions.empty() ? 1 : 0);
}

void ProgressWindow::showLegend()
{
    legend_->setStops(legendStops(map_->measure(), learnersMedian_));
}

void ProgressWindow::showError(const QString& what, const std::string& why)
{
    // Modal: exec returns only when the learner dismisses the box.
    QMessageBox box(QMessageBox::Warning, caption(), what, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("progressError"));
    box.setInformativeText(text(why));
    box.exec();
}

void ProgressWindow::exportAnswers()
{
    // Today in local time, taken from now() so the seam clock also sets the suggested name.
    const QDate today = QDateTime::fromMSecsSinceEpoch(now()).date();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known.
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString suggested
        = QDir(folder).filePath(text(exportFileName(today.year(), today.month(), today.day())));
    const QString path = seams_.chooseExportFile
        ? seams_.chooseExportFile(this, suggested)
        : QFileDialog::getSaveFileName(this, QStringLiteral("Export answers as CSV"), suggested,
            QStringLiteral("CSV files (*.csv);;All files (*)"));
    // A cancelled choice leaves everything, including the last Exported label, as it was.
    if (path.isEmpty())
        return;

    std::string error;
    try {
        // A missing export function counts as a failure with its own message.
        error = source_.exportCsv ? source_.exportCsv(path.toStdString())
                                  : std::string("Nothing to export from.");
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        // Cleared so an earlier success is not shown beside this failure.
        exported_->clear();
        showError(QStringLiteral("The answers could not be exported to %1.")
                      .arg(QDir::toNativeSeparators(path)),
            error);
        return;
    }
    // Only the file's name is shown here; the error box gives the full path.
    exported_->setText(QStringLiteral("Exported to %1").arg(QFileInfo(path).fileName()));
}

void ProgressWindow::forgetProgress()
{
    QMessageBox box(QMessageBox::Question, caption(), QStringLiteral("Forget every kept answer?"),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("progressForgetConfirm"));
    box.setInformativeText(QStringLiteral("The map, the days and the weakest questions start "
                                          "again from nothing. Export the answers first to keep "
                                          "a copy. This cannot be undone."));
    QPushButton* forget
        = box.addButton(QStringLiteral("&Forget progress"), QMessageBox::DestructiveRole);
    forget->setObjectName(QStringLiteral("progressForgetYes"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Cancel as both default and escape button means Enter or Esc keeps the answers.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() != forget)
        return;

    std::string error;
    try {
        error = source_.forget ? source_.forget() : std::string("Nothing to forget from.");
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty())
        showError(QStringLiteral("The kept answers could not be forgotten."), error);
    // Even after a failed forget the label is cleared and the report read again, so the window
    // shows what the store holds now.
    exported_->clear();
    refresh();
}

} // namespace fretlark
