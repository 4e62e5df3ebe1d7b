// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppShell.h"

#include "FakeEventPump.h"
#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"
#include "ShellFixture.h"
#include "app/output/OpenAheadService.h"
#include "app/output/OutputSwitch.h"
#include "app/process/SingleInstance.h"
#include "app/window/AboutWindow.h"
#include "app/window/MainWindow.h"
#include "midi/OutputCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocalSocket>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fretlark {
namespace {

using test::RecordingMidiService;
using Kind = RecordingMidiService::Kind;
using namespace std::chrono_literals;

// Each test makes its shell from recording seams, so the calls reaching the MIDI service, the
// message boxes shown and the end-of-program requests can all be read back after start-up or quit.
class AppShellTest : public ::testing::Test {
protected:
    // Given to the shell as its instance folder; each test gets a new temporary one.
    QTemporaryDir folder;
    RecordingMidiService service;
    test::RecordingMessageBox boxes;
    test::FakeEventPump pump;
    // Counts calls of the end-program callback; each quit path must leave it at exactly one,
    // however many quit requests arrive.
    int endCount = 0;
    std::unique_ptr<AppShell> shell;
    // Taken when the fixture is built, so a callback can tell whether it runs on the test's own
    // thread.
    const std::thread::id mainThread = std::this_thread::get_id();

    void start()
    {
        test::parkPointer();
        // The seams, in order, are the MIDI service, the message box, the event pump, the end
        // callback and the instance folder.
        shell = std::make_unique<AppShell>(
            AppShell::Seams { service, boxes, pump, [this] { ++endCount; }, folder.path() });
        shell->start();
    }

    QAction* menuItem(const char* name)
    {
        return shell->window()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Checks what every quit path must leave behind: one end, the port closed with Close as the
    // service's last call, the window hidden and no message shown.
    void expectQuitClean()
    {
        EXPECT_EQ(endCount, 1);
        EXPECT_FALSE(service.isOpen());
        ASSERT_FALSE(service.calls.empty());
        EXPECT_EQ(service.calls.back().kind, Kind::Close);
        EXPECT_FALSE(shell->window()->isVisible());
        EXPECT_TRUE(boxes.boxes.empty());
    }
};

TEST_F(AppShellTest, StartUpOpensDeviceZeroChoosesOverdriveGuitarAndShowsTheWindow)
{
    start();
    // Closing the closed port makes no call; then the open, then the program.
    ASSERT_EQ(service.calls.size(), 3u);
    EXPECT_EQ(service.calls[0].kind, Kind::Open);
    EXPECT_EQ(service.calls[0].device, 0);
    using Message = RecordingMidiService::Message;
    // A bank select to bank 0, then program change 29, the same number as the list row chosen
    // below.
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0xB0, 0, 0 }, { 0xC0, 29, 0 } }));
    EXPECT_TRUE(shell->port().isOpen());
    EXPECT_TRUE(shell->window()->isVisible());
    QListWidget* list = shell->window()->soundList();
    // One row per program number, 0 to 127, so row 29 and program 29 name the same sound.
    EXPECT_EQ(list->count(), 128);
    EXPECT_EQ(list->currentRow(), 29);
    EXPECT_EQ(list->currentItem()->text(), "Overdrive Guitar");
    EXPECT_TRUE(list->currentItem()->isSelected());
    EXPECT_TRUE(boxes.boxes.empty()) << "no other instance, nothing to say";
    EXPECT_EQ(endCount, 0);
}

TEST_F(AppShellTest, FailedOpenIsShownAndStartUpGoesOnWithoutSound)
{
    // With no devices, opening device 0 reports a bad device id, and every message sent afterwards
    // fails for want of a handle.
    service.deviceCount = 0;
    start();
    // One box for the open, one for each message of the program change.
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].caption, "Fretlark Synth");
    EXPECT_EQ(boxes.boxes[0].text, service.errorText(MidiResult::BadDeviceId));
    EXPECT_EQ(boxes.boxes[1].text, service.errorText(MidiResult::InvalidHandle));
    EXPECT_EQ(boxes.boxes[2].text, service.errorText(MidiResult::InvalidHandle));
    EXPECT_FALSE(shell->port().isOpen());
    EXPECT_TRUE(shell->window()->isVisible());
    EXPECT_EQ(shell->window()->soundList()->currentRow(), 29);
}

// Device 0 opens on another thread while the window is being built: an open
// that waits for the window to be built still ends, and the load sequence's
// order is what the user sees.
TEST_F(AppShellTest, DeviceZeroOpensWhileTheWindowIsBuilt)
{
    // Holds the open until the window-built step is reported, for up to ten seconds, and records
    // which thread opened and whether the wait ended on the flag rather than on the timeout.
    struct OverlappingService : RecordingMidiService {
        std::mutex mutex;
        std::condition_variable built;
        bool windowBuilt = false;
        bool openedDuringBuild = false;
        std::thread::id openThread;
        MidiResult open(int device, MidiHandle* handle) override
        {
            openThread = std::this_thread::get_id();
            std::unique_lock lock(mutex);
            // Opened before the window is built on the same thread, this
            // would wait in vain; opened after it, on the wrong thread.
            openedDuringBuild = built.wait_for(lock, 10s, [this] { return windowBuilt; });
            return RecordingMidiService::open(device, handle);
        }
    } overlapping;
    std::vector<std::string> steps;
    // The seam after the instance folder receives each named start-up step in turn; on the
    // window-built step it releases the held open.
    shell = std::make_unique<AppShell>(
        AppShell::Seams { overlapping, boxes, pump, [this] { ++endCount; }, folder.path(),
            [&](std::string_view step) {
                steps.emplace_back(step);
                if (step == "window built") {
                    const std::lock_guard lock(overlapping.mutex);
                    overlapping.windowBuilt = true;
                    overlapping.built.notify_all();
                }
            } });
    shell->start();

    // True only if the open saw the window built before the timeout, which proves the open and the
    // build overlapped instead of running one after the other on this thread.
    EXPECT_TRUE(overlapping.openedDuringBuild);
    EXPECT_NE(overlapping.openThread, std::this_thread::get_id());
    // The open finishes before the instrument is chosen, and the window is shown last.
    EXPECT_EQ(steps,
        (std::vector<std::string> {
            "window built", "device 0 open", "instrument chosen", "window shown" }));
    using Message = RecordingMidiService::Message;
    EXPECT_EQ(overlapping.messages(), (std::vector<Message> { { 0xB0, 0, 0 }, { 0xC0, 29, 0 } }));
    EXPECT_TRUE(shell->port().isOpen());
    EXPECT_TRUE(shell->window()->isVisible());
}

// The program makes its start-up choice, and begins that open, before the
// toolkit is up: the shell takes the choice as made and the open as it ends,
// and asks the catalogue nothing while that open may still be under way.
TEST_F(AppShellTest, AChoiceMadeBeforeTheShellIsTheDeviceItOpens)
{
    // Counts every request for output names, so the test can show the shell never makes one.
    struct Catalogue : OutputCatalogue {
        int asked = 0;
        std::vector<std::string> outputNames() override
        {
            ++asked;
            return { kBuiltinSynthName, "Port A", "Port B" };
        }
    } catalogue;
    service.deviceCount = 3;
    // The open of device 2 begins here, before any shell exists; the shell receives this service
    // and the choice of "Port B" through earlyStartUp.
    OpenAheadService startUpService(service);
    startUpService.openAhead(2);

    shell = std::make_unique<AppShell>(AppShell::Seams {
        .midiService = service,
        .messageBox = boxes,
        .eventPump = pump,
        .endProgram = [this] { ++endCount; },
        .instanceFolder = folder.path(),
        .outputs = &catalogue,
        .earlyStartUp = AppShell::Seams::EarlyStartUp { startUpService, { 2, "Port B", false } },
    });
    shell->start();

    EXPECT_EQ(catalogue.asked, 0);
    std::vector<int> opened;
    for (const auto& call : service.calls)
        if (call.kind == Kind::Open)
            opened.push_back(call.device);
    // Exactly one open, of device 2: the shell neither opens device 0 nor reopens the device
    // already chosen.
    EXPECT_EQ(opened, (std::vector<int> { 2 }));
    EXPECT_TRUE(shell->port().isOpen());
    EXPECT_EQ(shell->outputs()->current(), "Port B");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(shell->window()->isVisible());
}

// A failed open on the worker thread is shown on this thread, before the
// boxes of the program change and before the window.
TEST_F(AppShellTest, BoxesOfAFailedOpenComeBeforeTheWindow)
{
    // Every open fails, so start-up shows the open's error and then one error for each
    // program-change message sent without a handle.
    service.openResult = MidiResult::AudioFailed;
    std::vector<bool> windowShownAtBox;
    std::vector<bool> onThisThread;
    // Runs while each box is up, recording whether the window was visible at that moment and which
    // thread showed the box.
    boxes.whileShown = [&] {
        windowShownAtBox.push_back(shell->window() && shell->window()->isVisible());
        onThisThread.push_back(std::this_thread::get_id() == mainThread);
    };
    start();
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, service.errorText(MidiResult::AudioFailed));
    EXPECT_EQ(boxes.boxes[1].text, service.errorText(MidiResult::InvalidHandle));
    EXPECT_EQ(boxes.boxes[2].text, service.errorText(MidiResult::InvalidHandle));
    EXPECT_EQ(windowShownAtBox, (std::vector<bool> { false, false, false }));
    EXPECT_EQ(onThisThread, (std::vector<bool> { true, true, true }));
    EXPECT_TRUE(shell->window()->isVisible());
}

TEST_F(AppShellTest, QuitMenuClosesThePortAndEnds)
{
    start();
    // mnuexit is the object name of the main window's Quit item.
    menuItem("mnuexit")->trigger();
    expectQuitClean();
}

TEST_F(AppShellTest, ClosingTheWindowRunsTheSameQuit)
{
    start();
    EXPECT_TRUE(shell->window()->close()) << "the close is never refused";
    expectQuitClean();
    // A second close request after the first is harmless.
    shell->window()->close();
    // A direct quit after the window is closed also leaves the end count at one.
    shell->quit();
    EXPECT_EQ(endCount, 1);
}

TEST_F(AppShellTest, RequestOfALaterInstanceRunsTheSameQuit)
{
    start();
    // A later instance lives in another process; its request is the same bytes.
    QLocalSocket later;
    // Connects the way a second process would, through the running instance's local socket path.
    later.connectToServer(shell->instance().socketPath());
    ASSERT_TRUE(later.waitForConnected(2000));
    // The newline-ended close command makes the running instance quit.
    later.write("close\n");
    later.flush();
    // The request is handled through the event loop, so the count is polled for up to five seconds
    // instead of checked at once.
    QTRY_COMPARE_WITH_TIMEOUT(endCount, 1, 5000);
    expectQuitClean();
}

TEST_F(AppShellTest, OneAboutWindowHoweverOftenAskedAndQuitClosesIt)
{
    start();
    // Asked for twice, yet only one visible top-level widget named frmAbout exists afterwards.
    menuItem("mnuabout")->trigger();
    menuItem("mnuabout")->trigger();
    int aboutWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmAbout" && w->isVisible())
            ++aboutWindows;
    EXPECT_EQ(aboutWindows, 1);
    AboutWindow* about = shell->aboutWindow();
    ASSERT_NE(about, nullptr);
    // A parentless, non-modal window, so the main window stays usable while it is open.
    EXPECT_EQ(about->parentWidget(), nullptr) << "no owner";
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->size(), QSize(607, 347));
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "fixed frame";
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(Qt::white));

    // Closing only hides it; the next request shows the same object again.
    about->close();
    EXPECT_FALSE(about->isVisible());
    menuItem("mnuabout")->trigger();
    EXPECT_TRUE(about->isVisible()) << "shown anew after being closed";

    // Quitting also hides the About window and otherwise stays as clean as a quit without it.
    menuItem("mnuexit")->trigger();
    EXPECT_FALSE(about->isVisible());
    expectQuitClean();
}

TEST_F(AppShellTest, AboutWindowTexts)
{
    start();
    shell->showAbout();
    AboutWindow* about = shell->aboutWindow();
    // Fetches the text of the About window's label that has the given object name.
    const auto text = [&](const char* name) {
        return about->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_TRUE(text("Label2").contains(about->windowTitle())) << "the credit names the maker";
    EXPECT_TRUE(text("Label3").contains("fretlark.example.org"))
        << "the invitation names the web address";
    EXPECT_EQ(text("Label4"), "Thankyou.");
    // The thanks line has its own font, bold and italic in the family checked here.
    QFont thanks = about->findChild<QLabel*>("Label4")->font();
    EXPECT_EQ(thanks.family(), "Garamond");
    EXPECT_TRUE(thanks.bold());
    EXPECT_TRUE(thanks.italic());
}

} // namespace
} // namespace fretlark
