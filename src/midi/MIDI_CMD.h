// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

class MIDI_OUT;

// The musical commands, each turned into one or more channel messages on the
// output port. Keeps no state; refusals are reported by the port, and every
// command goes on with its remaining messages.
class MIDI_CMD {
public:
    explicit MIDI_CMD(MIDI_OUT& port)
        : port_(port)
    {
    }

    void NoteOn(int channel, int note, int velocity);
    // A note-on with velocity 0; status 0x80 is never sent.
    void NoteOff(int channel, int note);
    void ControlChange(int channel, int controller, int value);
    // Bank select (controller 0) first, then the program change.
    void ProgramChange(int channel, int bank, int program);
    // All Sound Off (120) then All Notes Off (123) on each channel 0..15.
    void AllNotesOff();

private:
    MIDI_OUT& port_;
};

} // namespace fretlark
