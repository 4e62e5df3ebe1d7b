// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeController.h"

#include "app/practice/PracticeBar.h"
#include "app/practice/PracticeWords.h"
#include "app/progress/DaysChartModule.h"
#include "app/progress/ProgressWindow.h"
#include "app/progress/StoreProgress.h"
#include "app/window/FretboardController.h"
#include "app/window/FretboardScreen.h"
#include "app/window/MainWindow.h"
#include "fretboard/FretboardMidi.h"
#include "fretboard/HoverHandler.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "midi/MIDI_CMD.h"
#include "platform/MessageBoxSink.h"
#include "practice/AdaptiveChooser.h"
#include "practice/PracticeText.h"
#include "practice/UniformChooser.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>

#include <random>
#include <utility>

namespace fretlark {

namespace {

// The length is passed explicitly, so the view needs no terminating null.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Keys that take part in other keys; takeKey lets them through without ending a pause.
bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// Only the seams left unset are filled; the caller's own are kept.
PracticeSeams withDefaults(PracticeSeams seams)
{
    if (!seams.wallClock)
        seams.wallClock = [] { return std::int64_t(QDateTime::currentMSecsSinceEpoch()); };
    if (!seams.chooser)
        seams.chooser = [wallClock = seams.wallClock](
                            ChooserInput input) -> std::unique_ptr<QuestionChooser> {
            std::random_device entropy;
            // Two 32-bit draws make a 64-bit seed; the uniform chooser keeps only its low 32 bits.
            const std::uint64_t seed = (std::uint64_t(entropy()) << 32) | entropy();
            if (input.choice == QuestionChoice::Adaptive)
                return std::make_unique<AdaptiveChooser>(std::move(input.history), wallClock, seed);
            return std::make_unique<UniformChooser>(std::mt19937(std::uint32_t(seed)));
        };
    if (!seams.clock)
        seams.clock = steadyMilliseconds;
    if (!seams.alarms)
        seams.alarms = makeQtAlarm;
    return seams;
}

} // namespace

// answers_ and the alarms read seams_, and members are initialised in declaration order, so seams_
// must be declared before them.
PracticeController::PracticeController(Wiring wiring, PracticeSeams seams)
    : window_(wiring.window)
    , fretboard_(wiring.fretboard)
    , midi_(wiring.midi)
    , messageBox_(wiring.messageBox)
    , seams_(withDefaults(std::move(seams)))
    , store_(wiring.settingsFile)
    , answers_(wiring.answersFile, messageBox_, seams_.wallClock)
    , menu_(*window_.menuBar(), store_.load())
    , marks_(window_)
    , progress_(wiring.progress.report || wiring.answersFile.isEmpty()
              ? std::move(wiring.progress)
              : storeProgress([this] { return answers_.store(); },
                  [this] { return fretboard_.tuning().text(); }))
    , daysChartModule_(std::move(wiring.daysChartModule))
    , pauseAlarm_(seams_.alarms("pause"))
    , noteEndAlarm_(seams_.alarms("note end"))
    , clockAlarm_(seams_.alarms("clock"))
{
    // Each alarm rings into one step of the session: a pause ends, a sounding note stops, or the
    // status clock ticks.
    pauseAlarm_->onRing = [this] { endPause(); };
    noteEndAlarm_->onRing = [this] { silence(); };
    clockAlarm_->onRing = [this] { onClockTick(); };

    connect(&menu_, &PracticeMenu::exerciseChosen, this, &PracticeController::start);
    connect(&menu_, &PracticeMenu::stopRequested, this, &PracticeController::stop);
    connect(
        &menu_, &PracticeMenu::settingsChanged, this, [this] { store_.save(menu_.settings()); });
    connect(&menu_, &PracticeMenu::progressRequested, this, &PracticeController::showProgress);
    // The Progress menu item is enabled only when there is a report to show.
    menu_.setProgressAvailable(bool(progress_.report));
    for (const auto& [index, key] : window_.keys())
        connect(key, &FretKeyButton::clicked, this, [this, index = index] { onKeyClicked(index); });
    // Key events on the fretboard reach takeKey first, and one it returns true for goes no
    // further.
    fretboard_.setKeyFilter([this](QKeyEvent* event) { return takeKey(event); });
}

PracticeController::~PracticeController()
{
    // The filter is removed so the fretboard no longer calls into this object once it is gone.
    fretboard_.setKeyFilter({});
    fretboard_.screen().setDisplaysHeld(false);
}

PracticeBar* PracticeController::bar() const { return bar_; }

void PracticeController::onTuningChanged(const Tuning& tuning)
{
    // A session's places stand for other notes in the new tuning, so it ends.
    stop();
    menu_.setTuning(tuning);
    // The progress shown is the new tuning's: a place is another note there.
    if (progressWindow_ && progressWindow_->isVisible())
        progressWindow_->refresh();
}

ProgressWindow* PracticeController::progressWindow() const { return progressWindow_; }

void PracticeController::showProgress()
{
    if (shutDown_ || !progress_.report)
        return;
    if (!progressWindow_) {
        // The chart module is loaded only when the window is first made; if it fails, no window is
        // kept, so the next request tries again.
        const DaysChartModule chart = loadDaysChartModule(daysChartModule_);
        if (!chart.make) {
            messageBox_.showMessage(kProgramTitle,
                QStringLiteral("The Progress window cannot be shown: %1")
                    .arg(chart.error)
                    .toStdString());
            return;
        }
        // A window of the main window's: it goes when the program ends.
        progressWindow_ = new ProgressWindow(
            progress_, menu_.settings().scope.sharps, chart.make, {}, &window_);
    } else
        progressWindow_->refresh(); // answers may have come since it opened
    progressWindow_->show();
    progressWindow_->raise();
    progressWindow_->activateWindow();
}

void PracticeController::start(Exercise exercise, FindMode findMode)
{
    if (shutDown_)
        return;
    PracticeSettings settings = menu_.settings();
    settings.exercise = exercise;
    settings.findMode = findMode;
    settings.scope.tuning = fretboard_.tuning();
    // The scope is checked before anything about a running session changes.
    if (const ScopeProblem problem = scopeProblem(settings.scope); problem != ScopeProblem::None) {
        // Whatever runs goes on: the box is about the session not started.
        messageBox_.showMessage(kProgramTitle, scopeProblemText(problem));
        return;
    }
    // The answers file opens here, at the first session, whichever the
    // choice: a file that cannot be used is told of before the first answer.
    ChooserInput input { settings.choice, {} };
    if (settings.choice == QuestionChoice::Adaptive)
        input.history = answers_.history(exercise, findMode, settings.scope.tuning.text());
    else
        answers_.store();
    // The new session is made before the old one ends, and endSession(true) holds back
    // sessionRunning(false), because sessionRunning(true) follows.
    auto session = std::make_unique<PracticeSession>(
        settings, seams_.chooser(std::move(input)), seams_.clock);
    endSession(true);
    session_ = std::move(session);
    // The bar is made at the first session and kept after that.
    if (!bar_) {
        bar_ = new PracticeBar(window_);
        connect(bar_, &PracticeBar::nameClicked, this, &PracticeController::onName);
    }
    bar_->open();
    bar_->setListening(listening_);
    menu_.setPractising(true);
    emit sessionRunning(true);
    // Typed names are read on the fret keys.
    if (!qobject_cast<FretKeyButton*>(QApplication::focusWidget()))
        window_.focusFretboard();
    // The clock keeps the status line's times current and notices when a timed session runs out.
    clockAlarm_->startRepeating(kClockTickMs);
    showQuestion();
}

void PracticeController::stop()
{
    if (phase_ == Phase::Idle)
        return;
    endSession();
    if (bar_)
        bar_->close();
    menu_.setPractising(false);
}

void PracticeController::endSession(bool anotherFollows)
{
    if (phase_ == Phase::Idle)
        return;
    // The alarms stop first, so none rings while the session is being taken apart.
    stopAlarms();
    silence();
    marks_.clear();
    FretboardScreen& screen = fretboard_.screen();
    screen.setDisplaysHeld(false);
    screen.clearDisplays();
    session_.reset();
    input_.clear();
    phase_ = Phase::Idle;
    if (!anotherFollows)
        emit sessionRunning(false);
}

void PracticeController::shutDown()
{
    // Later starts, progress requests and sounds are refused; a sounding note is forgotten without
    // a note-off, and session_ is left in place.
    shutDown_ = true;
    emit sessionRunning(false);
    stopAlarms();
    if (progressWindow_)
        progressWindow_->close();
    // The port closes next; a note-off after it would only be refused.
    sounding_.reset();
    phase_ = Phase::Idle;
}

bool PracticeController::takeKey(QKeyEvent* event)
{
    if (phase_ == Phase::Pausing) {
        // Any other key ends a pause and is taken; a modifier alone passes through.
        if (isModifier(event->key()))
            return false;
        endPause();
        return true;
    }
    if (phase_ != Phase::Asking)
        return false;
    // An answer after time is up is taken and goes no further; the summary has just been shown.
    if (timeIsUp())
        return true;
    const Question& question = *session_->current();
    if (question.exercise == Exercise::ByEar && event->key() == Qt::Key_Space) {
        sound(question.midiNote());
        return true;
    }
    if (answerKind(question.exercise) != AnswerKind::Name)
        return false; // letters play as always
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An input that cannot be submitted yet gives nothing, and the key is still taken.
        if (const std::optional<NoteName> name = input_.submit())
            onName(*name);
        return true;
    case Qt::Key_Backspace:
        input_.clear();
        refreshAnswerLine();
        return true;
    default:
        break;
    }
    const QString typed = event->text();
    // Only single printable characters reach the input; other keys go on to the fretboard.
    if (typed.size() != 1 || !typed[0].isPrint())
        return false;
    // Taken even when the input ignores it, so that no letter plays and gives
    // the answer away.
    if (input_.type(typed[0].toLatin1()))
        refreshAnswerLine();
    return true;
}

void PracticeController::onKeyClicked(int index)
{
    // Once a question is over its verdict stands: clicks in the pause, or a
    // second click of the same press, answer nothing.
    if (phase_ != Phase::Asking || timeIsUp())
        return;
    // Copies are taken before answering, because the session may move on to its next question;
    // before.questionElapsed is the time that gets recorded.
    const Question asked = *session_->current();
    const SessionStatus before = session_->status();
    const std::optional<Verdict> verdict = session_->answerKey(index);
    // A click the session does not count as an answer changes nothing.
    if (!verdict)
        return;
    // The click flipped the key; the key answered with shows down.
    if (FretKeyButton* key = window_.key(index))
        key->setValue(1);
    judge(asked, before, *verdict);
}

void PracticeController::onName(const NoteName& name)
{
    if (phase_ != Phase::Asking || timeIsUp())
        return;
    const Question asked = *session_->current();
    const SessionStatus before = session_->status();
    const std::optional<Verdict> verdict = session_->answer(name);
    if (!verdict)
        return;
    input_.clear();
    judge(asked, before, *verdict);
}

void PracticeController::answerPlayed(int midiNote)
{
    // A pitch played from outside the window; the same guards as a click apply.
    if (phase_ != Phase::Asking || timeIsUp())
        return;
    const Question asked = *session_->current();
    const SessionStatus before = session_->status();
    const std::optional<Verdict> verdict = session_->answerPitch(midiNote);
    if (verdict)
        judgePlayed(asked, before, *verdict);
}

void PracticeController::judgePlayed(
    const Question& asked, const SessionStatus& before, const Verdict& verdict)
{
    // The player has just sounded the note; the program adds none of its own,
    // which a microphone would only have to ignore.
    bar_->setVerdict(text(verdict.text), text(verdict.spoken), verdict.outcome);
    // Recorded before the AlreadyFound return; AnswerKeeper does not keep that outcome.
    answers_.record(asked, verdict, before.questionElapsed);
    if (verdict.outcome == Outcome::AlreadyFound)
        return;
    // A right answer marks each place where the heard pitch sits; any other outcome marks where
    // the right answers were.
    for (const Place& place :
        verdict.outcome == Outcome::Right ? verdict.heardPlaces : verdict.rightPlaces)
        marks_.mark(place.keyIndex(), KeyMark::Right);
    if (verdict.outcome == Outcome::Right && !verdict.questionDone) {
        refreshStatus();
        return; // every place: the question goes on, its finds marked
    }
    const std::vector<Place>& shown
        = verdict.heardPlaces.empty() ? verdict.rightPlaces : verdict.heardPlaces;
    if (!shown.empty())
        reveal(shown.front().keyIndex());
    // The status from before the answer stays on the line, so the answered question's number and
    // time stand still through the pause.
    answered_ = before;
    pause(verdict.outcome == Outcome::Right ? kPauseAfterRightMs : kPauseAfterWrongMs);
}

void PracticeController::setListening(bool listening)
{
    listening_ = listening;
    if (bar_)
        bar_->setListening(listening);
    // The answer hint depends on whether the program is listening.
    refreshAnswerLine();
}

void PracticeController::showHeard(float levelDb, const QString& note)
{
    if (bar_)
        bar_->setHeard(levelDb, note);
}

void PracticeController::judge(
    const Question& asked, const SessionStatus& before, const Verdict& verdict)
{
    bar_->setVerdict(text(verdict.text), text(verdict.spoken), verdict.outcome);
    answers_.record(asked, verdict, before.questionElapsed);
    if (verdict.outcome == Outcome::AlreadyFound)
        return;
    // The key to sound and show: the one clicked, or the one a name was asked of.
    const int key = verdict.chosenPlace ? verdict.chosenPlace->keyIndex() : asked.place.keyIndex();
    if (verdict.outcome == Outcome::Right) {
        marks_.mark(key, KeyMark::Right);
        // The note of the key answered with is sounded, so a right key plays its own note.
        sound(keyMidiNote(key, asked.tuning));
        if (!verdict.questionDone) {
            refreshStatus();
            return; // every place: the question goes on, its finds marked
        }
    } else {
        for (const Place& place : verdict.rightPlaces)
            marks_.mark(place.keyIndex(), KeyMark::Right);
        // A wrong name has no chosen key, so only the right places are ringed then, and the asked
        // key is sounded.
        if (verdict.chosenPlace)
            marks_.mark(key, KeyMark::Wrong);
        // A wrong click sounds the key that was clicked, not the right one.
        sound(keyMidiNote(key, asked.tuning));
    }
    reveal(key);
    answered_ = before;
    pause(verdict.outcome == Outcome::Right ? kPauseAfterRightMs : kPauseAfterWrongMs);
}

void PracticeController::showQuestion()
{
    const Question* question = session_->current();
    // With no question left, the session finishes instead.
    if (!question) {
        finish();
        return;
    }
    phase_ = Phase::Asking;
    input_.clear();
    // The previous question's marks and displays go before the new one is drawn.
    marks_.clear();
    FretboardScreen& screen = fretboard_.screen();
    screen.setDisplaysHeld(false);
    screen.clearDisplays();
    const int key = question->place.keyIndex();
    switch (question->exercise) {
    case Exercise::NameTheNote:
        marks_.mark(key, KeyMark::Asked);
        break;
    case Exercise::ReadTheStave:
        screen.showStave(key, question->sharps);
        break;
    case Exercise::ReadTheTab:
        screen.showTab(key);
        screen.setTabHighlighting();
        break;
    case Exercise::ByEar:
        sound(question->midiNote());
        break;
    case Exercise::FindTheNote:
        break; // the question line names it
    }
    // Hovers still sound and light the keys, but leave the question on show.
    screen.setDisplaysHeld(true);

    bar_->setVerdict({}, {}, std::nullopt);
    bar_->setQuestion(text(questionLine(*question)), text(questionSpoken(*question)));
    bar_->setNameButtonsShown(answerKind(question->exercise) == AnswerKind::Name);
    refreshAnswerLine();
    // The session is told of the question only after it is on screen.
    session_->questionShown();
    refreshStatus();
}

void PracticeController::pause(int milliseconds)
{
    phase_ = Phase::Pausing;
    // The alarm ends the pause after the given time unless a key ends it first.
    pauseAlarm_->start(milliseconds);
    refreshAnswerLine();
    refreshStatus();
}

void PracticeController::endPause()
{
    // A late alarm, or a second key after the pause has ended, does nothing.
    if (phase_ != Phase::Pausing)
        return;
    pauseAlarm_->stop();
    // A timed session can run out during the pause.
    if (session_->ended())
        finish();
    else
        showQuestion();
}

void PracticeController::finish()
{
    // Time ran out on an open question: it is not counted, and its clock stops.
    if (phase_ == Phase::Asking)
        answered_ = session_->status();
    // session_ is kept in the Finished phase, so the status and answer lines can still read its
    // summary; stop or the next start clears it.
    phase_ = Phase::Finished;
    pauseAlarm_->stop();
    clockAlarm_->stop();
    marks_.clear();
    fretboard_.screen().setDisplaysHeld(false);

    const SessionSummary summary = session_->summary();
    const QString headline = text(summaryHeadline(summary));
    const QString times = text(summaryTimes(summary));
    const QString missed = text(summaryMissed(summary));
    bar_->setNameButtonsShown(false);
    bar_->setQuestion(headline, headline);
    bar_->setVerdict(times, times + QStringLiteral(". ") + missed, std::nullopt);
    refreshAnswerLine();
    refreshStatus();
    // The message box comes last, after the bar shows the summary.
    messageBox_.showMessage(kProgramTitle, summaryText(summary));
}

void PracticeController::onClockTick()
{
    // When time is up, timeIsUp has already finished the session, and the summary's status stands.
    if (!timeIsUp())
        refreshStatus();
}

bool PracticeController::timeIsUp()
{
    // A timed session ends between two ticks of the clock; an answer then is
    // too late, and the summary comes at once.
    if (phase_ != Phase::Asking || !session_->ended())
        return false;
    finish();
    return true;
}

void PracticeController::refreshStatus()
{
    // Called before the bar exists, or after a session has ended, it does nothing.
    if (!session_ || !bar_)
        return;
    SessionStatus status = session_->status();
    // Shown only while a question is open; the pause and the summary keep the answered question's
    // figures.
    if (phase_ != Phase::Asking) {
        // The question answered stays on the line, with its time stopped.
        status.questionNumber = answered_.questionNumber;
        status.questionElapsed = answered_.questionElapsed;
    }
    bar_->setStatus(text(statusLine(status)));
}

void PracticeController::refreshAnswerLine()
{
    if (!bar_)
        return;
    switch (phase_) {
    case Phase::Asking:
        bar_->setAnswerLine(
            text(input_.text()), text(answerHint(*session_->current(), listening_)));
        break;
    case Phase::Pausing:
        bar_->setAnswerLine({}, QStringLiteral("Press any key for the next question"));
        break;
    case Phase::Finished:
        // Once finished, the answer line holds the missed questions instead.
        bar_->setAnswerLine(text(summaryMissed(session_->summary())), {});
        break;
    case Phase::Idle:
        break;
    }
}

void PracticeController::reveal(int keyIndex)
{
    FretboardScreen& screen = fretboard_.screen();
    // The displays are released so the note and tab can replace the question on show.
    screen.setDisplaysHeld(false);
    screen.showNote(keyIndex);
    screen.showTab(keyIndex);
    screen.setTabHighlighting();
}

void PracticeController::sound(int midiNote)
{
    if (shutDown_)
        return;
    // Only one note sounds at a time: the previous one is turned off before the next starts.
    if (sounding_)
        midi_.NoteOff(kFretboardChannel, *sounding_);
    midi_.NoteOn(kFretboardChannel, midiNote, kFretboardVelocity);
    sounding_ = midiNote;
    // Unlike a hover, the wait does not block the window.
    noteEndAlarm_->start(HoverHandler::kHoldMs);
}

void PracticeController::silence()
{
    noteEndAlarm_->stop();
    if (sounding_)
        midi_.NoteOff(kFretboardChannel, *std::exchange(sounding_, std::nullopt));
}

void PracticeController::stopAlarms()
{
    // Each alarm is stopped, so no ring reaches a session that has ended.
    pauseAlarm_->stop();
    noteEndAlarm_->stop();
    clockAlarm_->stop();
}

} // namespace fretlark
