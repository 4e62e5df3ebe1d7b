// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly the Progress window opens over 100,000 kept answers: the time
// from the Practice menu's "Progress…" to the window shown and painted,
// through the whole program as it starts. Twice: with the report handed over
// (the window alone), then on a real answers file of 100,000 answers (the
// file opened and the report worked out by SQLite at the first opening, the
// report again at each later one). The first opening (the file, the picture,
// fonts and chart made for the first time) is printed apart from the later
// ones. With --keep-open the window on the answers file is opened once more
// after the figures and stays until it is closed, to be looked at; with
// --answers-file PATH that file is used (seeded only when it is not there),
// and kept for the program itself to show.
#include "app/AppShell.h"
#include "app/practice/PracticeController.h"
#include "app/progress/ProgressMap.h"
#include "app/progress/ProgressWindow.h"
#include "app/qt/FontMapping.h"
#include "app/window/MainWindow.h"
#include "midi/MidiService.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxSink.h"
#include "practice/ProgressReport.h"
#include "practice/Question.h"
#include "practice/Scope.h"
#include "practice/Verdict.h"
#include "practice/VerdictRecord.h"
#include "practice/store/AnswerStore.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class SilentService : public fretlark::MidiService {
public:
    fretlark::MidiResult open(int, fretlark::MidiHandle* handle) override
    {
        *handle = 1;
        return fretlark::MidiResult::Ok;
    }
    fretlark::MidiResult close(fretlark::MidiHandle) override { return fretlark::MidiResult::Ok; }
    fretlark::MidiResult sendShortMsg(fretlark::MidiHandle, std::uint32_t) override
    {
        return fretlark::MidiResult::Ok;
    }
    std::string errorText(fretlark::MidiResult) const override { return {}; }
};

class NoBoxes : public fretlark::MessageBoxSink {
public:
    void showMessage(std::string_view, std::string_view) override { }
};

class Pump : public fretlark::EventPump {
public:
    void sleepMs(int) override { }
    void processPendingEvents() override { QCoreApplication::processEvents(); }
};

// What 100,000 answers over a year of practice amount to: every key asked,
// a day for each of 365, the weakest and the confusions.
fretlark::ProgressReport yearOfAnswers()
{
    constexpr int kAnswers = 100'000;
    constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;
    const std::int64_t now = 1'800'000'000'000;
    std::mt19937 random(7);
    fretlark::ProgressReport report;
    report.tuning = "E2 A2 D3 G3 B3 E4";
    report.answers = kAnswers;
    for (int string = 1; string <= 6; ++string)
        for (int fret = 0; fret <= 12; ++fret) {
            const int attempts = kAnswers / 78;
            const int right = int(random() % std::uint32_t(attempts + 1));
            report.places.push_back({ { string, fret }, attempts, right,
                800 + std::int64_t(random() % 4000), now - std::int64_t(random() % 10) * kDay });
        }
    for (int day = 0; day < 365; ++day) {
        const int attempts = kAnswers / 365;
        report.days.push_back({ now - (365 - day) * kDay, attempts,
            int(random() % std::uint32_t(attempts)), 900 + std::int64_t(random() % 3000) });
    }
    for (int i = 0; i < 20; ++i)
        report.weakest.push_back({ "name s3f" + std::to_string(i % 13),
            "F# at 3rd string, " + std::to_string(i % 13) + "th fret", 400, 200 - i, 3000 });
    for (int i = 0; i < 20; ++i)
        report.confusions.push_back({ "F#", std::string(1, char('A' + i % 7)), 100 - i });
    return report;
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A year of answers to Name the note on the whole neck written through the
// store, as practice writes them: three in four right, 0.8 to 4.8 s each.
void seed(const QString& file, int count)
{
    fretlark::AnswerStore store(file);
    const std::vector<fretlark::Question> pool = fretlark::questionPool(
        fretlark::Exercise::NameTheNote, fretlark::FindMode::OnString, fretlark::Scope {});
    std::mt19937 random(11);
    const std::int64_t start = 1'765'000'000'000;
    for (int i = 0; i < count; ++i) {
        const fretlark::Question& q = pool[random() % pool.size()];
        fretlark::NoteName given = q.name;
        if (random() % 4 == 0)
            given = fretlark::noteName((q.name.pitchClass() + 1 + int(random() % 11)) % 12, true);
        const fretlark::Verdict verdict = fretlark::judgeName(q, given);
        store.record(fretlark::verdictRecord(
            q, verdict, 800 + std::int64_t(random() % 4000), start + std::int64_t(i) * 315'000));
    }
}

struct Figures {
    std::vector<double> shown, painted;
};

// Opens the window `times` times through the menu, closing it in between.
Figures openings(fretlark::AppShell& shell, int times)
{
    auto* action = shell.window()->findChild<QAction*>(QStringLiteral("practiceProgress"));
    if (!action || !action->isEnabled()) {
        std::fprintf(stderr, "No Progress… action in the Practice menu\n");
        std::exit(1);
    }
    Figures figures;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        action->trigger();
        fretlark::ProgressWindow* window = shell.practice()->progressWindow();
        figures.shown.push_back(millis(Clock::now() - start));
        if (!window) {
            std::fprintf(stderr, "Progress… opened no window\n");
            std::exit(1);
        }
        // Until the window is on the screen and painted: the window as the
        // learner sees it.
        QElapsedTimer limit;
        limit.start();
        while (!(window->windowHandle() && window->windowHandle()->isExposed())
            && limit.elapsed() < 5000)
            QCoreApplication::processEvents();
        window->repaint();
        figures.painted.push_back(millis(Clock::now() - start));
        window->close(); // deleted on close: the next opening makes it again
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return figures;
}

void print(Figures f)
{
    std::printf(
        "  %-30s shown %7.1f ms   painted %7.1f ms\n", "first opening", f.shown[0], f.painted[0]);
    std::vector<double> shown(f.shown.begin() + 1, f.shown.end());
    std::vector<double> painted(f.painted.begin() + 1, f.painted.end());
    std::sort(shown.begin(), shown.end());
    std::sort(painted.begin(), painted.end());
    std::printf("  %-30s shown %7.1f ms   painted %7.1f ms   (median of %zu; slowest %.1f ms)\n",
        "later openings", shown[shown.size() / 2], painted[painted.size() / 2], painted.size(),
        painted.back());
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fretlark::installFontSubstitutions();
    constexpr int kOpenings = 15;
    constexpr int kAnswers = 100'000;

    SilentService service;
    NoBoxes boxes;
    Pump pump;
    QTemporaryDir folder;
    std::printf("Progress window (%s platform)\n", qPrintable(QGuiApplication::platformName()));

    {
        const fretlark::ProgressReport report = yearOfAnswers();
        int reports = 0;
        fretlark::AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
        seams.daysChartModule = QStringLiteral(FRETLARK_DAYS_CHART_MODULE_PATH);
        seams.progress = { [&] {
                              ++reports;
                              return report;
                          },
            [](const std::string&) { return std::string(); }, [] { return std::string(); } };
        fretlark::AppShell shell(std::move(seams));
        shell.start();
        QCoreApplication::processEvents();
        const Figures figures = openings(shell, kOpenings);
        std::printf("report handed over, %d answers: %zu keys, %zu days, %zu weakest, %zu "
                    "confusions; %d reports\n",
            report.answers, report.places.size(), report.days.size(), report.weakest.size(),
            report.confusions.size(), reports);
        print(figures);
    }

    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype named = arguments.indexOf(QStringLiteral("--answers-file"));
    const QString file = named >= 0 && named + 1 < arguments.size()
        ? arguments[named + 1]
        : folder.filePath(QStringLiteral("answers.sqlite"));
    if (!QFile::exists(file)) {
        const auto seedStart = Clock::now();
        seed(file, kAnswers);
        std::printf("(%d answers seeded through the store in %.0f ms)\n", kAnswers,
            millis(Clock::now() - seedStart));
    }
    std::printf("answers file %s:\n", qPrintable(QFileInfo(file).fileName()));
    fretlark::AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
    seams.daysChartModule = QStringLiteral(FRETLARK_DAYS_CHART_MODULE_PATH);
    seams.answersFile = file;
    fretlark::AppShell shell(std::move(seams));
    shell.start();
    QCoreApplication::processEvents();
    print(openings(shell, kOpenings));
    std::fflush(stdout);

    if (arguments.contains(QStringLiteral("--keep-open"))) {
        shell.window()->findChild<QAction*>(QStringLiteral("practiceProgress"))->trigger();
        QObject::connect(
            shell.practice()->progressWindow(), &QObject::destroyed, &app, &QCoreApplication::quit);
        return QCoreApplication::exec();
    }
    return 0;
}
