// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "synth/AudioOutput.h"

#include <QObject>
#include <QStringList>

namespace fretlark {

class MessageBoxSink;

// Shows the built-in synthesizer's word about its sound (no sound server yet,
// the server went away, an instrument the SoundFont lacks) in the program's
// message box. The word comes on the audio system's thread, or the one that
// chose the instrument; the box is shown on the user-interface thread, one at
// a time: a further word while a box is up waits its turn, and the same word
// twice in that time is shown once.
class AudioNoticeBox : public QObject {
    Q_OBJECT
public:
    explicit AudioNoticeBox(MessageBoxSink& messageBox);

    // For BuiltinSynthConfig::onAudioNotice; callable on any thread while this
    // object lives.
    AudioNoticeHandler handler();

private:
    void show(const QString& text);

    MessageBoxSink& messageBox_;
    bool showing_ = false;
    QStringList waiting_;
};

} // namespace fretlark
