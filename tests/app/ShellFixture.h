// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeEventPump.h"
#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"
#include "app/AppShell.h"
#include "app/window/MainWindow.h"
#include "fretboard/widgets/FretKeyButton.h"

#include <QApplication>
#include <QCursor>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace fretlark::test {

// Away from where the keys will be: a key that appears under the pointer is
// entered, and plays, as if the pointer had moved onto it.
inline void parkPointer() { QCursor::setPos(0, 0); }

// The Progress window's chart module as built: a test program is not where
// the program looks for it.
inline QString builtDaysChartModule() { return QStringLiteral(FRETLARK_DAYS_CHART_MODULE_PATH); }

// The whole program started as it starts for a user, with its MIDI device,
// message boxes and waits replaced by recording fakes.
class ShellFixture : public ::testing::Test {
protected:
    using Message = RecordingMidiService::Message;

    QTemporaryDir folder;
    RecordingMidiService service;
    RecordingMessageBox boxes;
    FakeEventPump pump;
    std::unique_ptr<AppShell> shell;

    void SetUp() override
    {
        parkPointer();
        AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
        seams.daysChartModule = builtDaysChartModule();
        shell = std::make_unique<AppShell>(std::move(seams));
        shell->start();
        QApplication::setActiveWindow(shell->window()); // the keyboard goes to it
        service.clear(); // start-up's own messages are checked elsewhere
    }

    MainWindow& window() { return *shell->window(); }
    FretKeyButton* key(int index) { return window().key(index); }

    std::set<int> pressedKeys()
    {
        std::set<int> down;
        for (const auto& [index, button] : window().keys())
            if (button->value() == 1)
                down.insert(index);
        return down;
    }

    static std::vector<Message> allNotesOff() { return allNotesOffMessages(); }
};

} // namespace fretlark::test
