// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listen/ListenController.h"

#include "app/listen/TunerController.h"
#include "app/output/AudioNoticeBox.h"
#include "platform/MessageBoxSink.h"
#include "platform/ProgramIdentity.h"
#include "practice/NoteName.h"

#include <QMenu>
#include <QPointer>
#include <QSettings>

#include <chrono>
#include <cmath>

namespace fretlark {

namespace {

const QString kChoiceKey = QStringLiteral("listen/source");
// 50 ms between meter updates gives the "some 20 times a second" of the reading signal.
constexpr auto kMeterInterval = std::chrono::milliseconds(50);

QString text(const std::string& s) { return QString::fromStdString(s); }

QString what(const ListenChoice& choice)
{
    const QString kind = choice.kind == ListenChoice::Kind::Midi ? QStringLiteral("MIDI port")
                                                                 : QStringLiteral("sound source");
    return kind + QStringLiteral(" \"") + text(choice.name) + QStringLiteral("\"");
}

// "F#4 +12 cents", in the octave the program writes guitar notes in.
QString noteText(const PitchReading& reading)
{
    if (!reading.midiNote)
        return {};
    // Only a positive value gets a "+"; a negative one carries its own minus, and zero shows as "0
    // cents". For example, -11.6 rounds to "-12 cents".
    const long cents = std::lround(reading.cents);
    const QString sign = cents > 0 ? QStringLiteral("+") : QString();
    return text(pitchText(*reading.midiNote, true)) + QStringLiteral(" ") + sign
        + QString::number(cents) + QStringLiteral(" cents");
}

} // namespace

ListenController::ListenController(Wiring wiring, ListenSystem system)
    : messageBox_(wiring.messageBox)
    , settingsFile_(wiring.settingsFile)
    , system_(withRealParts(std::move(system)))
    , menu_(std::make_unique<ListenMenu>(wiring.practiceMenu, system_))
    , notices_(std::make_unique<AudioNoticeBox>(messageBox_))
{
    // With no settings file the choice stays the default, the same value the menu's Off entry
    // carries, so nothing opens until the user chooses.
    if (!settingsFile_.isEmpty()) {
        const QSettings settings(settingsFile_, QSettings::IniFormat);
        choice_ = choiceFromKept(settings.value(kChoiceKey).toString().toStdString());
    }
    menu_->setChoice(choice_);
    connect(menu_.get(), &ListenMenu::chosen, this, &ListenController::choose);
    // The tuner is made last: its constructor connects to this controller's signals and adds its
    // action after the Listen submenu.
    tuner_ = std::make_unique<TunerController>(wiring.practiceMenu, *this);
    portCheck_.setInterval(kPortCheckMs);
    connect(&portCheck_, &QTimer::timeout, this, &ListenController::checkPort);
}

ListenController::~ListenController()
{
    close();
    // The tuner goes only after close() has stopped the source, so no queued reading reaches it
    // half torn down.
    tuner_.reset(); // before the signals it listens to go
}

void ListenController::setWanted(bool wanted)
{
    wanted_ = wanted;
    follow();
}

void ListenController::setTunerOpen(bool open)
{
    tunerOpen_ = open;
    follow();
}

bool ListenController::needed() const
{
    // The tuner alone opens nothing for a MIDI port or Off; practice opens whatever is chosen.
    return wanted_ || (tunerOpen_ && choice_.kind == ListenChoice::Kind::Microphone);
}

// Opens or closes the source as practice and the tuner need it now.
void ListenController::follow()
{
    if (needed())
        open();
    else
        close();
}

void ListenController::choose(const ListenChoice& choice)
{
    // After shutDown a choice from the menu is dropped, so nothing reopens on the way out.
    if (shutDown_)
        return;
    // The old source closes before the choice changes, so that source never runs alongside the new
    // one.
    close();
    choice_ = choice;
    menu_->setChoice(choice_);
    keep();
    emit choiceChanged();
    follow();
}

void ListenController::keep()
{
    if (settingsFile_.isEmpty())
        return;
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(kChoiceKey, text(keptText(choice_)));
}

void ListenController::open()
{
    // Calling this again while a source is open does nothing, so follow() may call it freely.
    if (shutDown_ || source_ || choice_.kind == ListenChoice::Kind::Off)
        return;
    // Each open gets a new generation. Posted work records it and runs only while it still matches
    // and a source is open.
    const unsigned generation = ++generation_;
    // Each call comes on the source's thread; `this` as the context drops it
    // once this controller is gone, and the generation once the source is.
    auto onWindowThread = [this, generation](auto work) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, work = std::move(work)] {
                if (generation == generation_ && source_)
                    work();
            },
            Qt::QueuedConnection);
    };
    NoteSourceEvents events;
    events.heard = [onWindowThread, this](const HeardNote& note) {
        onWindowThread([this, midi = note.midiNote] { emit played(midi); });
    };
    events.reading = [onWindowThread, this](const PitchReading& reading) {
        // The meter is redrawn some 20 times a second at most: a reading that
        // comes sooner waits for the rest of the interval, and is replaced by
        // any that comes meanwhile.
        std::chrono::steady_clock::duration wait {};
        {
            const auto now = std::chrono::steady_clock::now();
            std::lock_guard lock(readingMutex_);
            pendingReading_ = reading;
            // A post is already on its way: the newer reading has just replaced the pending one
            // and rides along with it.
            if (readingPosted_)
                return;
            readingPosted_ = true;
            // The wait is whatever is left of the interval since the last shown reading, never
            // below zero. For example, if the last reading was shown 30 ms ago the wait is 20 ms;
            // after 60 ms it is 0.
            wait = std::max(
                lastPosted_ + kMeterInterval - now, std::chrono::steady_clock::duration {});
        }
        onWindowThread([this, wait] {
            // Rounding up keeps a fraction of a millisecond from becoming 0, which would show the
            // reading early.
            const int ms = int(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
            if (ms > 0)
                QTimer::singleShot(ms, this, [this] { showReading(); });
            else
                showReading();
        });
    };
    events.notice = notices_->handler();
    events.gone = [onWindowThread, this](const std::string& why) {
        onWindowThread([this, why] { fallBack(text(why)); });
    };
    std::string whyNot;
    source_ = system_.open(choice_, std::move(events), whyNot);
    // A source that cannot open falls back at once, on this thread, with the reason it gave.
    if (!source_) {
        fallBack(text(whyNot));
        return;
    }
    // Only a MIDI port is polled. A vanished sound source reports itself through events.gone.
    if (choice_.kind == ListenChoice::Kind::Midi)
        portCheck_.start();
    emit listeningChanged(true);
}

void ListenController::showReading()
{
    std::optional<PitchReading> latest;
    {
        std::lock_guard lock(readingMutex_);
        // The flag is cleared and the time stamped together, so the next reading posts again and
        // waits out a fresh interval.
        latest = std::exchange(pendingReading_, std::nullopt);
        readingPosted_ = false;
        lastPosted_ = std::chrono::steady_clock::now();
    }
    // A timer that fires after close finds nothing pending, because close() cleared it, so nothing
    // is emitted.
    if (latest && source_) {
        emit heard(latest->levelDb, noteText(*latest));
        // The level and note text go out for any source; the raw reading, which feeds the tuner,
        // goes out only for a source that hears the room.
        if (source_->hearsTheRoom())
            emit reading(*latest);
    }
}

void ListenController::close()
{
    portCheck_.stop();
    if (!source_)
        return;
    // Raising the generation first makes any call still queued from this source fail its check.
    ++generation_;
    // The source's thread ends here: no call of it comes after this line.
    source_.reset();
    {
        std::lock_guard lock(readingMutex_);
        pendingReading_.reset();
        readingPosted_ = false;
    }
    emit listeningChanged(false);
}

void ListenController::fallBack(const QString& why)
{
    // The name is read before the choice is cleared, for the message.
    const QString gone = what(choice_);
    close();
    // Off is kept in the settings too, so the next start does not try the missing source again.
    choice_ = {};
    menu_->setChoice(choice_);
    keep();
    emit choiceChanged();
    messageBox_.showMessage(kProgramTitle,
        QStringLiteral("The %1 is not there (%2), so the program no longer listens. Choose "
                       "another in Practice > Listen.")
            .arg(gone, why)
            .toStdString());
}

void ListenController::checkPort()
{
    if (source_ && !source_->stillThere())
        fallBack(QStringLiteral("the port was removed"));
}

void ListenController::ownMessage(int status, int data1, int data2)
{
    (void)data1;
    if (!source_ || !source_->hearsTheRoom())
        return;
    // The high nibble of the status is the message kind, whatever the channel. A note-on with
    // velocity 0 counts as a note-off and gets the shorter margin; the note number is not used.
    const int kind = status & 0xF0;
    if (kind == 0x90 && data2 > 0)
        source_->ignoreFor(kOwnNoteMs);
    else if (kind == 0x80 || kind == 0x90)
        source_->ignoreFor(kOwnReleaseMs);
}

void ListenController::shutDown()
{
    // The flag is set first, so choose() and open() refuse from here on, even when called from the
    // tuner's close.
    shutDown_ = true;
    close();
    tuner_->shutDown();
}

} // namespace fretlark
