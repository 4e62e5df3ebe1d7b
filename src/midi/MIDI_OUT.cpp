// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/MIDI_OUT.h"

namespace fretlark {

MIDI_OUT::MIDI_OUT(MidiService& service, MessageBoxSink& messageBox)
    : service_(service)
    , messageBox_(messageBox)
{
}

void MIDI_OUT::OpenOutputPort(int deviceNumber)
{
    // The previous port is closed first. If the open fails, the handle therefore stays 0 and
    // isOpen() is false.
    CloseOutputPort();
    MidiHandle opened = 0;
    const MidiResult result = service_.open(deviceNumber, &opened);
    if (result != MidiResult::Ok) {
        ShowMidiError(result);
        return;
    }
    // Stored only on success, so a failed open never leaves a handle behind.
    hMidiOut = opened;
}

void MIDI_OUT::CloseOutputPort()
{
    if (hMidiOut == 0)
        return;
    const MidiResult result = service_.close(hMidiOut);
    // Cleared before the box is shown, so that a Quit handled while the box is
    // up finds the port already closed.
    hMidiOut = 0;
    if (result != MidiResult::Ok)
        ShowMidiError(result);
}

void MIDI_OUT::SendShortMsg(int status, int data1, int data2)
{
    // The observer hears the message even when the service then refuses it.
    if (observer_)
        observer_(status, data1, data2);
    const auto msg = static_cast<std::uint32_t>(PackShortMsg(status, data1, data2));
    const MidiResult result = service_.sendShortMsg(hMidiOut, msg);
    if (result != MidiResult::Ok)
        ShowMidiError(result);
}

std::int32_t MIDI_OUT::PackShortMsg(int status, int data1, int data2)
{
    // Status goes in the low byte, data1 in the second and data2 in the third. For example, (0x90,
    // 60, 100) packs to 0x90 + 60·256 + 100·65536 = 0x643C90.
    return static_cast<std::int32_t>(status) + static_cast<std::int32_t>(data1) * 256
        + static_cast<std::int32_t>(data2) * 65536;
}

void MIDI_OUT::ShowMidiError(MidiResult resultCode)
{
    // The title is the program's; the body is the service's text for this code.
    messageBox_.showMessage(kProgramTitle, service_.errorText(resultCode));
}

} // namespace fretlark
