// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/listen/PitchReadingMetaType.h"
#include "listen/Tuner.h"

#include <QWidget>

#include <array>

class QLabel;

namespace fretlark {

class CentsMeter;

// The tuner: the note heard with its octave and the cents it is off, a
// needle, and the six open strings with the nearest one marked. It is handed
// the detector's readings (showReading, which a queued signal may carry from
// the capture thread) and knows nothing of where the sound comes from.
class TunerWindow : public QWidget {
    Q_OBJECT
public:
    explicit TunerWindow(const OpenStrings& strings = kStandardTuning, QWidget* parent = nullptr);

    void setOpenStrings(const OpenStrings& strings);
    const Tuner& tuner() const { return tuner_; }

    QLabel* noteLabel() const { return note_; }
    QLabel* centsLabel() const { return cents_; }
    CentsMeter* meter() const { return meter_; }
    QLabel* stringLabel(int index) const { return strings_[std::size_t(index)]; }
    QLabel* noticeLabel() const { return notice_; }

    // Why nothing is heard and what to do about it ("Choose a microphone
    // in Practice > Listen"); empty while the tuner listens.
    void setNotice(const QString& notice);
    // Nothing is heard any more (the readings stopped): the needle goes.
    void clearReading();

    // "E2", "F#3": the pitch as it sounds, as tuners name it.
    static QString soundingName(int midiNote);

public slots:
    void showReading(const fretlark::PitchReading& reading);

signals:
    // The user closed the window (not Quit's close, which says nothing).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    Tuner tuner_;
    QLabel* note_;
    QLabel* cents_;
    CentsMeter* meter_;
    QLabel* notice_;
    std::array<QLabel*, 6> strings_ {};
};

} // namespace fretlark
