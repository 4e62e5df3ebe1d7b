// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly a hover is heard and seen: the time from a pointer-move event on
// a fret key to its note-on reaching the MIDI service (the 800 ms hold is
// skipped), and the time to repaint the window for one hover.
#include "app/AppShell.h"
#include "app/qt/FontMapping.h"
#include "app/window/MainWindow.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "midi/MidiService.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxSink.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A MIDI service that makes no sound; it only notes the time of the first note-on after being
// armed.
class StampingService : public fretlark::MidiService {
public:
    Clock::time_point firstNoteOn {};
    bool armed = false;
    fretlark::MidiResult open(int, fretlark::MidiHandle* handle) override
    {
        *handle = 1;
        return fretlark::MidiResult::Ok;
    }
    fretlark::MidiResult close(fretlark::MidiHandle) override { return fretlark::MidiResult::Ok; }
    fretlark::MidiResult sendShortMsg(fretlark::MidiHandle, std::uint32_t message) override
    {
        // A status of 0x9n is a note-on on any channel; a zero velocity in the third byte counts
        // as a note-off, so it is not stamped.
        if (armed && (message & 0xF0) == 0x90 && (message >> 16) != 0) {
            firstNoteOn = Clock::now();
            armed = false;
        }
        return fretlark::MidiResult::Ok;
    }
    std::string errorText(fretlark::MidiResult) const override { return {}; }
};

class NoBoxes : public fretlark::MessageBoxSink {
public:
    void showMessage(std::string_view, std::string_view) override { }
};

// Real event passes, but no hold.
class NoHoldPump : public fretlark::EventPump {
public:
    // Skipping the sleep removes the hold while real event passes still run.
    void sleepMs(int) override { }
    void processPendingEvents() override { QCoreApplication::processEvents(); }
};

// Counts the paint events that really reach the surface, to tell a real
// repaint from one the platform skipped.
class PaintCounter : public QObject {
public:
    int count = 0;
    // Returning false lets every paint event through; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void report(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    // The min keeps the index in range; with 200 samples the p99 is index 198.
    const double p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    std::printf(
        "%-44s median %8.1f us   p99 %8.1f us   (n=%zu)\n", what, median, p99, samples.size());
}

} // namespace

int main(int argc, char* argv[])
{
    // Runs without a display unless a platform has been chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fretlark::installFontSubstitutions();

    StampingService service;
    NoBoxes boxes;
    NoHoldPump pump;
    QTemporaryDir folder;
    fretlark::AppShell shell({ service, boxes, pump, [] {}, folder.path() });
    shell.start();
    // Lets the window show and lay out before anything is timed.
    QCoreApplication::processEvents();

    PaintCounter paints;
    shell.window()->centralWidget()->installEventFilter(&paints);

    std::vector<int> indices;
    // Keys on string 0 are left out; only the others are hovered.
    for (const auto& key : fretlark::fretKeys())
        if (key.string != 0)
            indices.push_back(key.index);

    constexpr int kHovers = 2000;
    std::vector<double> toNoteOn, repaint;
    toNoteOn.reserve(kHovers);
    for (int i = 0; i < kHovers; ++i) {
        fretlark::FretKeyButton* key
            = shell.window()->key(indices[std::size_t(i) % indices.size()]);
        // The x position moves through 5, 6 and 7, so each move lands somewhere new on the key.
        const QPointF local(5 + i % 3, 5);
        QMouseEvent move(QEvent::MouseMove, local, key->mapToGlobal(local), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        // Armed just before the event, so only a note-on caused by this hover is stamped; the
        // stamp is read as soon as sendEvent returns.
        service.armed = true;
        const auto start = Clock::now();
        QApplication::sendEvent(key, &move);
        toNoteOn.push_back(micros(service.firstNoteOn - start));

        // Every tenth hover, the whole window is repainted at once; the time counts only if a
        // paint event really reached the surface.
        if (i % 10 == 0) {
            const int before = paints.count;
            const auto paintStart = Clock::now();
            shell.window()->centralWidget()->repaint();
            if (paints.count > before)
                repaint.push_back(micros(Clock::now() - paintStart));
        }
    }
    std::printf("Hover (%s platform, hold skipped; %d paint events on the window's surface)\n",
        qPrintable(QGuiApplication::platformName()), paints.count);
    report("pointer-move event -> note-on at the service", toNoteOn);
    if (!repaint.empty())
        report("repaint of the whole window after a hover", repaint);
    return 0;
}
