// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly the Progress window opens over 100,000 kept answers: the time
// from the Practice menu's "Progress…" to the window shown with its neck map
// painted, through the whole program as it starts. The first opening (the
// picture, fonts and chart made for the first time) is printed apart from
// the later ones. With --keep-open the window is opened once more after the
// figures and stays until it is closed, to be looked at.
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

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fretlark::installFontSubstitutions();

    const fretlark::ProgressReport report = yearOfAnswers();
    int reports = 0;
    fretlark::ProgressSource source { [&] {
                                         ++reports;
                                         return report;
                                     },
        [](const std::string&) { return std::string(); }, [] { return std::string(); } };

    SilentService service;
    NoBoxes boxes;
    Pump pump;
    QTemporaryDir folder;
    fretlark::AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
    seams.progress = source;
    fretlark::AppShell shell(std::move(seams));
    shell.start();
    QCoreApplication::processEvents();
    auto* action = shell.window()->findChild<QAction*>(QStringLiteral("practiceProgress"));
    if (!action || !action->isEnabled()) {
        std::fprintf(stderr, "No Progress… action in the Practice menu\n");
        return 1;
    }

    constexpr int kOpenings = 15;
    std::vector<double> shown, painted;
    for (int i = 0; i < kOpenings; ++i) {
        const auto start = Clock::now();
        action->trigger();
        fretlark::ProgressWindow* window = shell.practice()->progressWindow();
        shown.push_back(millis(Clock::now() - start));
        // Until the window is on the screen and painted: the window as the
        // learner sees it.
        QElapsedTimer limit;
        limit.start();
        while (!(window->windowHandle() && window->windowHandle()->isExposed())
            && limit.elapsed() < 5000)
            QCoreApplication::processEvents();
        window->repaint();
        painted.push_back(millis(Clock::now() - start));
        window->close(); // deleted on close: the next opening makes it again
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::printf("Progress window (%s platform), report of %d answers: %zu keys, %zu days, "
                "%zu weakest, %zu confusions; %d reports read\n",
        qPrintable(QGuiApplication::platformName()), report.answers, report.places.size(),
        report.days.size(), report.weakest.size(), report.confusions.size(), reports);
    std::printf("%-40s shown %7.1f ms   painted %7.1f ms\n", "first opening", shown[0], painted[0]);
    std::vector<double> laterShown(shown.begin() + 1, shown.end());
    std::vector<double> laterPainted(painted.begin() + 1, painted.end());
    std::sort(laterShown.begin(), laterShown.end());
    std::sort(laterPainted.begin(), laterPainted.end());
    std::printf("%-40s shown %7.1f ms   painted %7.1f ms   (median of %zu; slowest %.1f ms)\n",
        "later openings", laterShown[laterShown.size() / 2], laterPainted[laterPainted.size() / 2],
        laterPainted.size(), laterPainted.back());
    std::fflush(stdout);
    if (QCoreApplication::arguments().contains(QStringLiteral("--keep-open"))) {
        action->trigger();
        QObject::connect(
            shell.practice()->progressWindow(), &QObject::destroyed, &app, &QCoreApplication::quit);
        return QCoreApplication::exec();
    }
    return 0;
}
