// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/MIDI_CMD.h"

#include "midi/MIDI_OUT.h"

namespace fretlark {

namespace {
// Status bytes carry the channel in their low four bits: channel 3 with a note-on gives 0x90 + 3 =
// 0x93.
constexpr int kNoteOnStatus = 0x90;
constexpr int kControlChangeStatus = 0xB0;
constexpr int kProgramChangeStatus = 0xC0;
constexpr int kBankSelectController = 0;
constexpr int kAllSoundOffController = 120;
constexpr int kAllNotesOffController = 123;
constexpr int kChannelCount = 16;
} // namespace

void MIDI_CMD::NoteOn(int channel, int note, int velocity)
{
    port_.SendShortMsg(kNoteOnStatus + channel, note, velocity);
}

void MIDI_CMD::NoteOff(int channel, int note)
{
    // NoteOff sends a note-on with velocity 0, which receivers treat as a note-off.
    port_.SendShortMsg(kNoteOnStatus + channel, note, 0);
}

void MIDI_CMD::ControlChange(int channel, int controller, int value)
{
    port_.SendShortMsg(kControlChangeStatus + channel, controller, value);
}

void MIDI_CMD::ProgramChange(int channel, int bank, int program)
{
    // The bank goes out first, so the program change that follows selects within that bank.
    ControlChange(channel, kBankSelectController, bank);
    // A program change has only one data byte; the 0 fills the unused slot.
    port_.SendShortMsg(kProgramChangeStatus + channel, program, 0);
}

void MIDI_CMD::AllNotesOff()
{
    // All Sound Off silences notes at once, including their release. All Notes Off then releases
    // any keys still held.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        port_.SendShortMsg(kControlChangeStatus + channel, kAllSoundOffController, 0);
        port_.SendShortMsg(kControlChangeStatus + channel, kAllNotesOffController, 0);
    }
}

} // namespace fretlark
