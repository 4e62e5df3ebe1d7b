// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/practice/AnswerKeeper.h"
#include "app/practice/KeyMarks.h"
#include "app/practice/PracticeMenu.h"
#include "app/practice/PracticeSeams.h"
#include "app/practice/PracticeSettingsStore.h"
#include "app/progress/ProgressSource.h"
#include "practice/NameInput.h"
#include "practice/PracticeSession.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QKeyEvent;

namespace fretlark {

class Tuning;

class FretboardController;
class MainWindow;
class MessageBoxSink;
class MIDI_CMD;
class PracticeBar;
class ProgressWindow;

// Runs practice sessions on the main window: the Practice menu starts and
// stops them; the question goes onto the keys (marks), the displays or the
// bar; clicks on the keys and typed or clicked names answer it; the verdict,
// the status and at the end the summary go to the bar. Between sessions the
// window is as it always is.
class PracticeController : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        MainWindow& window;
        FretboardController& fretboard;
        MIDI_CMD& midi;
        MessageBoxSink& messageBox;
        // The settings file the scope and length are kept in; empty: not kept.
        QString settingsFile;
        // The file the answers are kept in (AnswerKeeper::userFile()), opened
        // at the first session; empty: not kept.
        QString answersFile {};
        // What the Progress window shows in place of the answers file's
        // report, export and forgetting; empty: the file's. Without either,
        // "Progress…" is not offered.
        ProgressSource progress {};
        // The Progress window's chart module; empty: the one built or
        // installed with the program (daysChartPlaces()).
        QString daysChartModule {};
    };

    enum class Phase {
        Idle, // no session: plain hovering
        Asking, // a question waits for its answer
        Pausing, // a verdict shows before the next question
        Finished, // the summary shows until the bar is closed
    };

    // Pauses after a verdict; any key press ends them sooner.
    static constexpr int kPauseAfterRightMs = 1200;
    static constexpr int kPauseAfterWrongMs = 2000;
    // How often the status line's clock is redrawn.
    static constexpr int kClockTickMs = 100;

    PracticeController(Wiring wiring, PracticeSeams seams = {});
    ~PracticeController() override;

    // A session of this exercise in the menu's scope and length; one running
    // is stopped first. A scope with a problem says so and starts nothing.
    void start(Exercise exercise, FindMode findMode);
    // Back to plain hovering.
    void stop();
    // The neck was tuned afresh: a session asked under the old tuning ends,
    // as its places now sound other notes, and the menu names the new open
    // strings. The next session asks, and keeps its answers, under the new one.
    void onTuningChanged(const Tuning& tuning);
    // The program is ending: nothing more is sounded or shown.
    void shutDown();
    // The Progress window, made when first asked for; one at a time. A chart
    // module that cannot be loaded is said in a message box instead.
    void showProgress();
    ProgressWindow* progressWindow() const;

    Phase phase() const { return phase_; }
    const PracticeSession* session() const { return session_.get(); }
    PracticeMenu& menu() { return menu_; }
    KeyMarks& marks() { return marks_; }
    AnswerKeeper& answers() { return answers_; }
    // Made at the first start.
    PracticeBar* bar() const;
    // The name typed so far.
    std::string typed() const { return input_.text(); }

    // A note played on an instrument (heard, or from a MIDI keyboard): an
    // answer for the exercises answered on the keys.
    void answerPlayed(int midiNote);
    // Notes are listened for: the bar shows the meter and the hint says so.
    void setListening(bool listening);
    void showHeard(float levelDb, const QString& note);

signals:
    // A session is up (from its start until the bar closes) or not: the
    // time to listen for played notes.
    void sessionRunning(bool running);

private:
    bool takeKey(QKeyEvent* event);
    void onKeyClicked(int index);
    void onName(const NoteName& name);
    void judge(const Question& asked, const SessionStatus& before, const Verdict& verdict);
    void judgePlayed(const Question& asked, const SessionStatus& before, const Verdict& verdict);
    void showQuestion();
    void pause(int milliseconds);
    void endPause();
    void finish();
    void onClockTick();
    bool timeIsUp();
    void refreshStatus();
    void refreshAnswerLine();
    void reveal(int keyIndex);
    void sound(int midiNote);
    void silence();
    void stopAlarms();
    // Back to no session; a start that follows keeps what listens.
    void endSession(bool anotherFollows = false);

    MainWindow& window_;
    FretboardController& fretboard_;
    MIDI_CMD& midi_;
    MessageBoxSink& messageBox_;
    PracticeSeams seams_;
    PracticeSettingsStore store_;
    AnswerKeeper answers_;
    PracticeMenu menu_;
    KeyMarks marks_;
    QPointer<PracticeBar> bar_;
    ProgressSource progress_;
    QString daysChartModule_;
    QPointer<ProgressWindow> progressWindow_;
    std::unique_ptr<Alarm> pauseAlarm_;
    std::unique_ptr<Alarm> noteEndAlarm_;
    std::unique_ptr<Alarm> clockAlarm_;

    Phase phase_ = Phase::Idle;
    bool shutDown_ = false;
    std::unique_ptr<PracticeSession> session_;
    NameInput input_;
    // The question on show while its verdict pauses: its number and answer time.
    SessionStatus answered_;
    std::optional<int> sounding_; // the note practice is sounding, until its end
    bool listening_ = false;
};

} // namespace fretlark
