// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/FretboardController.h"

#include "app/qt/VirtualKeyCode.h"
#include "app/widgets/ClickableLabel.h"
#include "app/window/MainWindow.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/LetterKeys.h"

#include <QEvent>
#include <QKeyEvent>

namespace fretlark {

FretboardController::FretboardController(MainWindow& window, MIDI_CMD& midi, EventPump& pump)
    : window_(window)
    , screen_(window)
    , player_(screen_, midi, pump, state_)
    , hover_(screen_, midi, pump, state_, player_)
    , keyboard_(screen_, state_, player_, [this] { window_.focusFretboard(); })
{
    connect(&window_, &MainWindow::keyMouseMoved, this,
        [this](int index) { hover_.onKeyMouseMove(index); });
    connect(
        &window_, &MainWindow::keyPressed, this, [this](int, QKeyEvent* e) { onKeyPressed(e); });
    connect(
        &window_, &MainWindow::keyReleased, this, [this](int, QKeyEvent* e) { onKeyReleased(e); });
    connect(window_.help(), &ClickableLabel::clicked, this, [this] { player_.onHelpClicked(); });
    connect(window_.noteLetter(), &ClickableLabel::clicked, this, [this] {
        if (const auto caption = keyboard_.onNoteLetterClicked())
            window_.noteLetter()->setText(
                QString::fromUtf8(caption->data(), qsizetype(caption->size())));
    });
    window_.installEventFilter(this);
}

void FretboardController::setTuning(const Tuning& tuning)
{
    // A letter held now would end on the new tuning's pitch: end it first.
    releaseHeldLetters();
    state_.tuning = tuning;
    screen_.setTuning(tuning);
    window_.setTuning(tuning);
}

void FretboardController::onKeyPressed(QKeyEvent* event)
{
    // A held key repeats its press; the key is down by then, so the repeat
    // sends nothing.
    const int code = virtualKeyCode(*event);
    // A letter already playing keeps its repeats and its release.
    if (keyFilter_ && held_.count(code) == 0 && keyFilter_(event)) {
        event->accept();
        taken_.insert(code);
        return;
    }
    taken_.erase(code); // a release that went elsewhere must not swallow this one's
    keyboard_.onKeyDown(code);
    if (letterKeyIndex(code) != kNoKey)
        held_.insert(code);
}

void FretboardController::onKeyReleased(QKeyEvent* event)
{
    // Some window systems send a release before each repeated press; only the
    // real release ends the note.
    if (event->isAutoRepeat())
        return;
    const int code = virtualKeyCode(*event);
    if (taken_.erase(code) > 0)
        return;
    held_.erase(code);
    keyboard_.onKeyUp(code);
}

void FretboardController::releaseHeldLetters()
{
    // Their releases will go to another program: end the notes now.
    taken_.clear();
    const std::set<int> held = std::exchange(held_, {});
    for (int code : held)
        keyboard_.onKeyUp(code);
}

bool FretboardController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::WindowDeactivate)
        releaseHeldLetters();
    return QObject::eventFilter(watched, event);
}

} // namespace fretlark
