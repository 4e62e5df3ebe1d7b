// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly the program starts and how much memory it holds, next to a bare
// Qt window of the same size started in the same run (the floor).
//
// Each round starts three processes on the X display in $DISPLAY, each with a
// private XDG_RUNTIME_DIR so that no running copy of the program is disturbed:
//   - the program itself: exec to its window mapped (an X MapNotify), resident
//     memory 2 s after that, then a pointer move onto a fret key and resident
//     memory 2 s after that note;
//   - the bare window: exec to mapped, resident memory 2 s after;
//   - this benchmark in --phases mode: the program's own start-up, timed step
//     by step from inside.
// With --compare OTHER_BUILD, another build of the program is started in each
// round as well, so that a before and after are taken under the same load.
// Prints the median of every figure over the rounds. Run it without a window
// manager (the map is then seen on the root window) and against a sound server,
// for instance:
//   Xvfb :110 & DISPLAY=:110 tests/servers/run-with-pulseaudio.sh build/default/bench/startup_bench
#include "app/AppShell.h"
#include "app/design/FretKeyDesign.h"
#include "app/output/OpenAheadService.h"
#include "app/output/OutputSwitch.h"
#include "app/qt/FontMapping.h"
#include "app/qt/LazyStandardIcons.h"
#include "app/qt/QtEventPump.h"
#include "app/qt/QtMessageBox.h"
#include "app/widgets/PictureBox.h"
#include "app/window/MainWindow.h"
#include "app/window/TwipGeometry.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "midi/InstrumentNames.h"
#include "midi/OutputCatalogue.h"
#include "midi/service/RtMidiPortList.h"
#include "midi/service/SystemMidiService.h"
#include "platform/ProgramIdentity.h"
#include "synth/BuiltinSynth.h"

#include <QApplication>
#include <QMouseEvent>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Figures = std::map<std::string, double>;

constexpr const char* kExecClockVariable = "FRETLARK_BENCH_EXEC_NS";
constexpr int kNoteKey = 29; // the first fret key in the focus chain, in plain view
constexpr auto kSettle = 2s;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long long sinceEpochNs(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

double residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// ---------------------------------------------------------------------------
// --phases: the program's start-up in this process, as main.cpp runs it.

// Steps reached, from any thread.
class StepLog {
public:
    void mark(std::string_view step)
    {
        const auto now = Clock::now();
        const std::lock_guard lock(mutex_);
        times_.emplace(std::string(step), now);
    }
    Clock::time_point at(const std::string& step) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = times_.find(step);
        return found == times_.end() ? Clock::time_point {} : found->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Clock::time_point> times_;
};

// Marks the open of the device, on whichever thread it runs.
class TimingService : public fretlark::MidiService {
public:
    TimingService(fretlark::MidiService& inner, StepLog& steps)
        : inner_(inner)
        , steps_(steps)
    {
    }
    fretlark::MidiResult open(int device, fretlark::MidiHandle* handle) override
    {
        steps_.mark("open begin");
        const auto result = inner_.open(device, handle);
        steps_.mark("open end");
        return result;
    }
    fretlark::MidiResult close(fretlark::MidiHandle handle) override
    {
        return inner_.close(handle);
    }
    fretlark::MidiResult sendShortMsg(fretlark::MidiHandle handle, std::uint32_t message) override
    {
        return inner_.sendShortMsg(handle, message);
    }
    std::string errorText(fretlark::MidiResult result) const override
    {
        return inner_.errorText(result);
    }

private:
    fretlark::MidiService& inner_;
    StepLog& steps_;
};

// Device 0 without a synthesizer behind it, to tell the window's own share.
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

// Sums the time the picture boxes take to paint, and notes when the window's
// first paint has been drawn.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    double pictureMs = 0;
    bool backgroundPainted = false;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !qobject_cast<fretlark::PictureBox*>(receiver))
            return QApplication::notify(receiver, event);
        const auto begin = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        pictureMs += ms(Clock::now() - begin);
        if (receiver->objectName() == QLatin1String("background"))
            backgroundPainted = true;
        return handled;
    }
};

int runPhases(int argc, char* argv[], bool withSynth)
{
    const auto mainEntry = Clock::now();
    Clock::time_point exec = mainEntry;
    if (const char* execNs = std::getenv(kExecClockVariable))
        exec = Clock::time_point(std::chrono::nanoseconds(std::atoll(execNs)));

    StepLog steps;
    fretlark::BuiltinSynthConfig synthConfig;
    synthConfig.stepDone = [&](std::string_view step) { steps.mark("synth " + std::string(step)); };
    synthConfig.readAheadProgram = fretlark::kStartUpInstrument;
    fretlark::SystemMidiService system(fretlark::BuiltinSynth::opener(std::move(synthConfig)),
        std::make_unique<fretlark::RtMidiPortList>());
    SilentService silent;
    TimingService service(withSynth ? static_cast<fretlark::MidiService&>(system) : silent, steps);
    // As the program does: device 0 opens from here, while the toolkit comes up.
    fretlark::OpenAheadService startUpService(service);
    startUpService.openAhead(
        fretlark::OutputCatalogue::kBuiltinSynthDevice, fretlark::readFontConfiguration);
    TimingApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(fretlark::identity::kProgramName));
    QApplication::setStyle(new fretlark::LazyStandardIcons);
    fretlark::installFontSubstitutions();
    const auto toolkitReady = Clock::now();
    const double toolkitMiB = residentMiB(getpid());

    double builtMiB = 0;
    fretlark::QtMessageBox messageBox;
    fretlark::QtEventPump eventPump;
    fretlark::AppShell shell({
        .midiService = service,
        .messageBox = messageBox,
        .eventPump = eventPump,
        .endProgram = [] { QCoreApplication::exit(0); },
        .stepDone =
            [&](std::string_view step) {
                steps.mark(step);
                if (step == "window built")
                    builtMiB = residentMiB(getpid());
            },
        .earlyStartUp = fretlark::AppShell::Seams::EarlyStartUp { startUpService,
            { fretlark::OutputCatalogue::kBuiltinSynthDevice,
                fretlark::OutputCatalogue::kBuiltinSynthName, false } },
    });

    const auto startCalled = Clock::now();
    shell.start();
    while (!app.backgroundPainted && Clock::now() - startCalled < 10s)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const auto firstPaint = Clock::now();
    const double paintedMiB = residentMiB(getpid());

    // One hover, as the user's first: the note sounds for its 800 ms.
    fretlark::FretKeyButton* key = shell.window()->key(kNoteKey);
    const QPointF centre = QRectF(key->rect()).center();
    QMouseEvent move(QEvent::MouseMove, centre, key->mapToGlobal(centre), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(key, &move);
    const double notedMiB = residentMiB(getpid());

    const auto between = [&](const std::string& from, const std::string& to) {
        return ms(steps.at(to) - steps.at(from));
    };
    Figures figures {
        { "exec to main", ms(mainEntry - exec) },
        { "toolkit", ms(toolkitReady - mainEntry) },
        { "window build", ms(steps.at("window built") - startCalled) },
        { "device 0 open begins after main", ms(steps.at("open begin") - mainEntry) },
        { "device 0 open", between("open begin", "open end") },
        { "  sound server", between("open begin", "synth sound server") },
        { "  synthesizer", between("synth sound server", "synth synthesizer") },
        { "  SoundFont load", between("synth synthesizer", "synth SoundFont") },
        { "  audio output", between("synth SoundFont", "synth audio output") },
        { "load sequence wait", between("window built", "device 0 open") },
        { "instrument", between("device 0 open", "instrument chosen") },
        { "pictures", app.pictureMs },
        { "first paint", ms(firstPaint - steps.at("window shown")) },
        { "total (exec to first paint)", ms(firstPaint - exec) },
        { "resident MiB with the toolkit up", toolkitMiB },
        { "resident MiB with the window built", builtMiB },
        { "resident MiB at first paint", paintedMiB },
        { "resident MiB after first note", notedMiB },
    };
    for (const auto& [name, value] : figures)
        std::printf("%s=%.3f\n", name.c_str(), value);
    std::fflush(stdout);
    shell.quit();
    return 0;
}

// ---------------------------------------------------------------------------
// The driver: starts processes and watches the X server for their windows.

class Display {
public:
    Display()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "startup_bench: no X display (set DISPLAY, e.g. to an Xvfb)\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // The next top-level window mapped (menus and tooltips aside), or 0.
    xcb_window_t waitForMap(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                pollfd fd { xcb_get_file_descriptor(connection_), POLLIN, 0 };
                ::poll(&fd, 1, 5);
                continue;
            }
            xcb_window_t mapped = 0;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    mapped = map->window;
            }
            std::free(event);
            if (mapped)
                return mapped;
        }
        return 0;
    }

    QSize size(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* reply
            = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        const QSize size = reply ? QSize(reply->width, reply->height) : QSize();
        std::free(reply);
        return size;
    }

    // Moves the pointer as a user would; the window receives the motion.
    void movePointer(xcb_window_t window, QPoint to)
    {
        xcb_warp_pointer(
            connection_, XCB_NONE, window, 0, 0, 0, 0, std::int16_t(to.x()), std::int16_t(to.y()));
        xcb_flush(connection_);
    }

    xcb_window_t root() const { return root_; }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

struct Child {
    pid_t pid = -1;
    Clock::time_point exec;
    std::filesystem::path runtime;
    int output = -1; // its standard output, for --phases
};

Child spawn(const std::vector<std::string>& args)
{
    Child child;
    char runtimeTemplate[] = "/tmp/fretlark-startup-bench.XXXXXX";
    child.runtime = ::mkdtemp(runtimeTemplate);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(1);
    child.exec = Clock::now();
    child.pid = ::fork();
    if (child.pid == 0) {
        ::setenv("XDG_RUNTIME_DIR", child.runtime.c_str(), 1);
        ::setenv(kExecClockVariable, std::to_string(sinceEpochNs(child.exec)).c_str(), 1);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::perror(argv[0]);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    child.output = pipeFds[0];
    return child;
}

std::string finish(Child& child, bool stop)
{
    if (stop)
        ::kill(child.pid, SIGTERM);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.output, buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    ::close(child.output);
    ::waitpid(child.pid, nullptr, 0);
    std::filesystem::remove_all(child.runtime);
    return output;
}

Figures parseFigures(const std::string& text)
{
    Figures figures;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            figures[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
    }
    return figures;
}

// The value below which the given share of the values lie, between neighbours.
double quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = share * double(values.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - double(below)) * (values[above] - values[below]);
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

// Each round's figure over the floor's in the same round: starts taken a few
// seconds apart share the machine's state (page cache, other load), which a
// ratio of two medians over the whole run does not cancel.
std::vector<double> roundRatios(const std::vector<double>& over, const std::vector<double>& floor)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(over.size(), floor.size()); ++i)
        ratios.push_back(over[i] / floor[i]);
    return ratios;
}

void printSpread(const char* name, const std::vector<double>& values, const char* format)
{
    std::printf("  %-48s ", name);
    std::printf(format, median(values));
    std::printf("   (middle half ");
    std::printf(format, quantile(values, 0.25));
    std::printf(" to ");
    std::printf(format, quantile(values, 0.75));
    std::printf(")\n");
}

std::string siblingPath(const char* name)
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Where key(kNoteKey)'s centre lies in the window: the client area is at the
// bottom of it, under the menu bar.
QPoint noteKeyCentre(QSize windowSize)
{
    for (const fretlark::FretKey& key : fretlark::fretKeys())
        if (key.index == kNoteKey) {
            const int menuHeight
                = windowSize.height() - fretlark::MainWindow::designClientSize().height();
            return fretlark::toPixels(fretlark::fretKeyLook(key).rect).center()
                + QPoint(0, menuHeight);
        }
    return {};
}

// Starts a program as a user would and takes its figures under the given
// name; false if its window never showed.
bool measureProgram(Display& display, const std::string& path, const std::string& name,
    std::map<std::string, std::vector<double>>& samples, QSize& size)
{
    display.drain();
    Child app = spawn({ path });
    const xcb_window_t window = display.waitForMap(Clock::now() + 20s);
    if (!window) {
        finish(app, true);
        std::fprintf(stderr, "startup_bench: the window of %s never showed\n", path.c_str());
        return false;
    }
    samples[name + ": exec to window mapped (ms)"].push_back(ms(Clock::now() - app.exec));
    size = display.size(window);
    std::this_thread::sleep_for(kSettle);
    samples[name + ": resident MiB 2 s after mapped"].push_back(residentMiB(app.pid));
    const QPoint key = noteKeyCentre(size);
    display.movePointer(window, key - QPoint(2, 0));
    display.movePointer(window, key);
    std::this_thread::sleep_for(kSettle);
    samples[name + ": resident MiB 2 s after first note"].push_back(residentMiB(app.pid));
    finish(app, true);
    // Out of the way: a window shown under the pointer plays the key there.
    display.movePointer(display.root(), QPoint(0, 0));
    return true;
}

int runDriver(int rounds, const std::string& compared)
{
    Display display;
    const std::string program = FRETLARK_PROGRAM;
    const std::string bare = siblingPath("bare_window");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::map<std::string, std::vector<double>> samples;

    for (int round = 0; round < rounds; ++round) {
        // Another build, for a before and after taken under the same load;
        // the two take turns at going first.
        QSize size;
        QSize otherSize;
        const bool comparedFirst = !compared.empty() && round % 2 == 1;
        if (comparedFirst && !measureProgram(display, compared, "compared", samples, otherSize))
            return 1;
        if (!measureProgram(display, program, "program", samples, size))
            return 1;
        if (!compared.empty() && !comparedFirst
            && !measureProgram(display, compared, "compared", samples, otherSize))
            return 1;

        // The floor: an empty window of the same size.
        display.drain();
        Child floor = spawn({ bare, std::to_string(size.width()), std::to_string(size.height()) });
        if (!display.waitForMap(Clock::now() + 20s)) {
            finish(floor, true);
            std::fprintf(stderr, "startup_bench: the bare window never showed\n");
            return 1;
        }
        samples["bare window: exec to window mapped (ms)"].push_back(ms(Clock::now() - floor.exec));
        std::this_thread::sleep_for(kSettle);
        samples["bare window: resident MiB 2 s after mapped"].push_back(residentMiB(floor.pid));
        for (const auto& [name, value] : parseFigures(finish(floor, true)))
            samples["bare window: " + name + " (ms)"].push_back(value);

        // The program's start-up step by step, from inside.
        display.drain();
        Child phases = spawn({ self, "--phases" });
        for (const auto& [name, value] : parseFigures(finish(phases, false)))
            samples["phase: " + name].push_back(value);
    }

    const auto& programMapped = samples["program: exec to window mapped (ms)"];
    const auto& floorMapped = samples["bare window: exec to window mapped (ms)"];
    std::printf("medians of %d rounds, with the middle half of the rounds\n", rounds);
    for (const auto& [name, values] : samples)
        printSpread(name.c_str(), values, "%7.1f");
    std::printf("  %-48s %7.2f\n", "program mapped / bare window mapped",
        median(programMapped) / median(floorMapped));
    printSpread("  the same, round by round", roundRatios(programMapped, floorMapped), "%7.2f");
    if (!compared.empty()) {
        const auto& comparedMapped = samples["compared: exec to window mapped (ms)"];
        std::printf("  %-48s %7.2f\n", "compared mapped / bare window mapped",
            median(comparedMapped) / median(floorMapped));
        printSpread(
            "  the same, round by round", roundRatios(comparedMapped, floorMapped), "%7.2f");
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // --phases-without-synth: the same with a silent device 0, for the window's
    // own share of time and memory.
    if (argc >= 2 && std::strcmp(argv[1], "--phases") == 0)
        return runPhases(argc, argv, true);
    if (argc >= 2 && std::strcmp(argv[1], "--phases-without-synth") == 0)
        return runPhases(argc, argv, false);
    int rounds = 5;
    std::string compared;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--compare") == 0) {
            compared = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: startup_bench [--rounds N] [--compare OTHER_BUILD]\n");
            return 2;
        }
    }
    return runDriver(rounds, compared);
}
