// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listen/TunerWindow.h"

#include "app/listen/CentsMeter.h"
#include "practice/NoteName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace fretlark {

TunerWindow::TunerWindow(const OpenStrings& strings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , tuner_(strings)
    , note_(new QLabel(this))
    , cents_(new QLabel(this))
    , meter_(new CentsMeter(this))
    , notice_(new QLabel(this))
{
    // Registered so that a queued connection can carry a PitchReading across threads.
    qRegisterMetaType<fretlark::PitchReading>();
    setObjectName("tunerWindow");
    setWindowTitle(tr("Tuner"));

    note_->setObjectName("tunerNote");
    note_->setAlignment(Qt::AlignCenter);
    QFont big = note_->font();
    big.setPointSizeF(big.pointSizeF() * 3);
    big.setBold(true);
    note_->setFont(big);
    cents_->setObjectName("tunerCents");
    cents_->setAlignment(Qt::AlignCenter);
    notice_->setObjectName("tunerNotice");
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    // Hidden until setNotice gives it some text.
    notice_->hide();

    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        strings_[i] = new QLabel(this);
        // Names count down from the 6th string: index 0 is "tunerString6" and index 5 is
        // "tunerString1".
        strings_[i]->setObjectName(QString("tunerString%1").arg(6 - int(i)));
        strings_[i]->setAlignment(Qt::AlignCenter);
        strings_[i]->setMinimumWidth(44);
        strings_[i]->setFrameShape(QFrame::Box);
        row->addWidget(strings_[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(meter_);
    layout->addWidget(cents_);
    layout->addLayout(row);
    layout->addWidget(notice_);
    // The first fill, before any reading: open-string names and the "Play a string" prompt.
    refresh();
}

QString TunerWindow::soundingName(int midiNote)
{
    return QString::fromStdString(noteName(pitchClassOf(midiNote), true).text())
        + QString::number(midiNote / 12 - 1);
}

void TunerWindow::setOpenStrings(const OpenStrings& strings)
{
    tuner_.setOpenStrings(strings);
    refresh();
}

void TunerWindow::setNotice(const QString& notice)
{
    notice_->setText(notice);
    notice_->setVisible(!notice.isEmpty());
    // A notice drops any reading shown, and an empty one redraws the prompt.
    if (!notice.isEmpty())
        clearReading();
    else
        refresh();
}

void TunerWindow::clearReading()
{
    // A fresh Tuner with the same open strings replaces the old one and forgets what it had heard.
    tuner_ = Tuner(tuner_.openStrings());
    refresh();
}

void TunerWindow::closeEvent(QCloseEvent* event)
{
    // closed is emitted after the base handler has run.
    QWidget::closeEvent(event);
    emit closed();
}

void TunerWindow::showReading(const PitchReading& reading)
{
    tuner_.feed(reading);
    refresh();
}

void TunerWindow::refresh()
{
    const TunerView& v = tuner_.view();
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        // A string is marked only while a pitch is heard, so no box stays bold in silence.
        const bool nearest = v.hearing && v.nearestString == int(i);
        strings_[i]->setText(soundingName(tuner_.openStrings()[i]));
        QFont f = strings_[i]->font();
        f.setBold(nearest);
        strings_[i]->setFont(f);
        strings_[i]->setLineWidth(nearest ? 3 : 1);
        strings_[i]->setProperty("nearest", nearest);
        strings_[i]->setAccessibleName(
            tr("String %1, %2%3")
                .arg(6 - int(i))
                .arg(strings_[i]->text(), nearest ? tr(", nearest") : QString()));
    }
    if (!v.hearing) {
        note_->setText(QStringLiteral("–"));
        // The prompt stays away while a notice explains why nothing is heard.
        cents_->setText(notice_->text().isEmpty() ? tr("Play a string") : QString());
        meter_->setCents(std::nullopt);
        return;
    }
    note_->setText(soundingName(v.midiNote));
    meter_->setCents(v.cents);
    const long c = std::lround(v.cents);
    // "In tune" is decided on the unrounded cents, and sharp or flat on the rounded value. For
    // example, 5.4 cents is over kInTuneCents (5) and shows "5 cents sharp".
    cents_->setText(std::abs(v.cents) <= CentsMeter::kInTuneCents
            ? tr("In tune (%1 Hz)").arg(v.frequency, 0, 'f', 1)
            : (c > 0 ? tr("%1 cents sharp (%2 Hz)") : tr("%1 cents flat (%2 Hz)"))
                  .arg(std::abs(c))
                  .arg(v.frequency, 0, 'f', 1));
}

} // namespace fretlark
