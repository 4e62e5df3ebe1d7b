// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiService.h"
#include "platform/MessageBoxSink.h"

#include <cstdint>
#include <functional>

namespace fretlark {

// The program's one MIDI output port. Every failure of the service is shown to
// the user in a message box with the service's own text, and the caller goes on
// as if the call had succeeded.
class MIDI_OUT {
public:
    MIDI_OUT(MidiService& service, MessageBoxSink& messageBox);
    ~MIDI_OUT() = default;
    MIDI_OUT(const MIDI_OUT&) = delete;
    MIDI_OUT& operator=(const MIDI_OUT&) = delete;

    // Closes whatever is open, then opens the device. No retry, no fallback.
    void OpenOutputPort(int deviceNumber);
    // No-op when closed; the port is closed afterwards even if the service failed.
    void CloseOutputPort();
    // Sends on the current handle, open or not: a closed port is refused by the
    // service and that refusal is shown like any other.
    void SendShortMsg(int status, int data1, int data2);
    void ShowMidiError(MidiResult resultCode);

    static std::int32_t PackShortMsg(int status, int data1, int data2);

    // Told of every message sent, before it goes: whoever listens to the room
    // knows which notes are the program's own. Empty: nobody is told.
    using SendObserver = std::function<void(int status, int data1, int data2)>;
    void setSendObserver(SendObserver observer) { observer_ = std::move(observer); }

    bool isOpen() const { return hMidiOut != 0; }
    MidiHandle handle() const { return hMidiOut; }

private:
    MidiService& service_;
    MessageBoxSink& messageBox_;
    MidiHandle hMidiOut = 0;
    SendObserver observer_;
};

} // namespace fretlark
