// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listen/TunerController.h"

#include "app/listen/ListenController.h"
#include "app/listen/TunerWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace fretlark {

TunerController::TunerController(QMenu& practiceMenu, ListenController& listen)
    : listen_(listen)
    , practiceMenu_(practiceMenu)
    , action_(practiceMenu.addAction(QStringLiteral("T&uner…")))
{
    action_->setObjectName(QStringLiteral("practiceTuner"));
    connect(action_, &QAction::triggered, this, &TunerController::open);
    // The notice follows both the choice and whether a source is open.
    connect(&listen_, &ListenController::choiceChanged, this, &TunerController::refreshNotice);
    connect(&listen_, &ListenController::listeningChanged, this, &TunerController::refreshNotice);
    stale_.setSingleShot(true);
    stale_.setInterval(kStaleMs);
    // Each reading restarts the single-shot timer. If none comes for kStaleMs, the timeout clears
    // the window's reading; a change in listening stops the timer.
    connect(&listen_, &ListenController::reading, &stale_, qOverload<>(&QTimer::start));
    connect(&listen_, &ListenController::listeningChanged, &stale_, &QTimer::stop);
    connect(&stale_, &QTimer::timeout, this, [this] {
        if (window_)
            window_->clearReading();
    });
}

TunerController::~TunerController() = default;

OpenStrings TunerController::openStrings(const Tuning& tuning)
{
    // The neck keeps the 1st (thinnest) string first; the tuner the 6th.
    const auto& notes = tuning.openNotes();
    OpenStrings strings {};
    // The tuning and the tuner must hold the same number of strings, checked when compiled.
    static_assert(std::tuple_size_v<std::decay_t<decltype(notes)>> == strings.size());
    for (std::size_t i = 0; i < strings.size(); ++i)
        strings[i] = notes[notes.size() - 1 - i];
    return strings;
}

void TunerController::open()
{
    if (shutDown_)
        return;
    // The window is made once and then only shown again, so the reading connection and the
    // centring below happen once.
    if (!window_) {
        window_ = std::make_unique<TunerWindow>(strings_);
        connect(window_.get(), &TunerWindow::closed, this, &TunerController::closed);
        connect(&listen_, &ListenController::reading, window_.get(), &TunerWindow::showReading);
        // First shown over the middle of the main window; the user moves it from there.
        if (QWidget* main
            = practiceMenu_.parentWidget() ? practiceMenu_.parentWidget()->window() : nullptr) {
            window_->adjustSize();
            window_->move(main->geometry().center() - window_->rect().center());
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Asking to listen can open a source and emit listeningChanged, which refreshes the notice as
    // well. The call below covers the case where nothing changed.
    listen_.setTunerOpen(true);
    refreshNotice();
}

void TunerController::closed() { listen_.setTunerOpen(false); }

void TunerController::setTuning(const Tuning& tuning)
{
    strings_ = openStrings(tuning);
    if (window_)
        window_->setOpenStrings(strings_);
}

void TunerController::refreshNotice()
{
    if (!window_)
        return;
    const ListenChoice& choice = listen_.choice();
    QString notice;
    // With a microphone chosen the notice stays empty, which hides it.
    if (choice.kind == ListenChoice::Kind::Off)
        notice = tr("Listening is off. Choose a microphone in Practice > Listen.");
    else if (choice.kind == ListenChoice::Kind::Midi)
        notice = tr("The tuner needs a microphone: a note from a MIDI port says nothing of how "
                    "a string is tuned. Choose a microphone in Practice > Listen.");
    // setNotice is skipped when the text is unchanged, because a non-empty notice clears the
    // reading each time it is set.
    if (notice != window_->noticeLabel()->text())
        window_->setNotice(notice);
}

void TunerController::shutDown()
{
    shutDown_ = true;
    // The flag makes a later open() do nothing. The window's close still runs closeEvent.
    if (window_)
        window_->close();
}

} // namespace fretlark
