// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole program, as ShellFixture starts it, with practice on a seeded
// chooser, a clock the test sets, alarms the test rings, and a settings file
// of its own.

#include "FakeAlarms.h"
#include "ShellFixture.h"
#include "app/practice/PracticeBar.h"
#include "app/practice/PracticeController.h"
#include "fretboard/KeyLayout.h"
#include "practice/UniformChooser.h"

#include <QAction>
#include <QLabel>
#include <QTest>

QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace fretlark::test {

class PracticeShell : public ShellFixture {
protected:
    std::int64_t now = 100'000; // ms on the practice clock
    std::int64_t wallNow = 1'765'663'500'000; // ms since 1970 on the wall clock
    FakeAlarms alarms;
    ListenSystem listenSystem; // empty parts: the system's own
    // What each session's chooser was made from, in turn.
    std::vector<ChooserInput> choosers;

    void SetUp() override { startShell(); }

    // A new program on the same settings file.
    void startShell()
    {
        shell.reset();
        parkPointer();
        AppShell::Seams seams { service, boxes, pump, [] {}, folder.path() };
        seams.settingsFile = settingsFile();
        seams.practice = { [this](ChooserInput input) {
                              choosers.push_back(std::move(input));
                              return std::make_unique<UniformChooser>(std::mt19937(2024));
                          },
            [this] { return now; }, alarms.factory(), [this] { return wallNow; } };
        seams.answersFile = answersFile();
        seams.daysChartModule = builtDaysChartModule();
        seams.listen = listenSystem;
        shell = std::make_unique<AppShell>(std::move(seams));
        shell->start();
        QApplication::setActiveWindow(shell->window());
        service.clear();
    }

    QString settingsFile() const { return folder.filePath(QStringLiteral("settings.conf")); }
    // In a folder of its own, which a start without practice leaves unmade.
    QString dataFolder() const { return folder.filePath(QStringLiteral("data")); }
    QString answersFile() const { return dataFolder() + QStringLiteral("/answers.sqlite"); }

    PracticeController& practice() { return *shell->practice(); }
    PracticeController::Phase phase() { return practice().phase(); }
    PracticeBar& bar() { return *practice().bar(); }
    const Question& question() { return *practice().session()->current(); }
    SessionStatus status() { return practice().session()->status(); }
    QString verdict() { return bar().verdictLabel()->text(); }

    QAction* action(const char* name)
    {
        QAction* found = window().findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void startExercise(const char* actionName) { action(actionName)->trigger(); }

    void ring(const std::string& purpose)
    {
        ASSERT_TRUE(alarms[purpose].running()) << purpose << " is not waiting";
        alarms[purpose].ring();
    }

    // Where the keyboard goes, as a user's typing would.
    QWidget* focus()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : key(kFocusKey);
    }
    void type(const char* keys) { QTest::keyClicks(focus(), QString::fromLatin1(keys)); }
    void press(Qt::Key k) { QTest::keyClick(focus(), k); }

    void click(int index) { QTest::mouseClick(key(index), Qt::LeftButton); }
    void hover(int index) { QTest::mouseMove(key(index), QPoint(4 + (moves_++ % 3), 5)); }

    // A key that answers the current question rightly, and one of another note.
    int rightKey() { return question().rightPlaces.front().keyIndex(); }
    int wrongKey()
    {
        for (const FretKey& k : fretKeys()) {
            const std::optional<Place> place = placeOfKey(k.index);
            if (place && pitchClassOf(place->midiNote()) != question().name.pitchClass())
                return k.index;
        }
        ADD_FAILURE() << "no key of another note";
        return kNoKey;
    }
    // The right name, and a name a semitone above it.
    std::string rightName() { return question().name.text(); }
    std::string wrongName()
    {
        return noteName((question().name.pitchClass() + 1) % 12, true).text();
    }
    void typeName(const std::string& name)
    {
        type(name.c_str());
        press(Qt::Key_Return);
    }

    bool sent(const Message& message)
    {
        const auto all = service.messages();
        return std::find(all.begin(), all.end(), message) != all.end();
    }

private:
    int moves_ = 0;
};

} // namespace fretlark::test
