// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/MidiErrorText.h"

namespace fretlark {

namespace {

std::string_view headline(MidiResult result)
{
    // Each MidiResult enumerator has its own headline.
    switch (result) {
    case MidiResult::Ok:
        return "The MIDI output operation succeeded.";
    case MidiResult::BadDeviceId:
        return "There is no MIDI output device with this number.";
    case MidiResult::InvalidHandle:
        return "The MIDI output port is not open: the handle is closed or was never opened.";
    case MidiResult::NoSoundFont:
        return "The built-in synthesizer cannot play: no General MIDI SoundFont was found.";
    case MidiResult::BadSoundFont:
        return "The built-in synthesizer cannot play: its SoundFont could not be read.";
    case MidiResult::AudioFailed:
        return "The built-in synthesizer cannot play: the audio output could not be started.";
    case MidiResult::PortFailed:
        return "The MIDI output port could not be opened.";
    case MidiResult::SendFailed:
        return "The MIDI output port did not accept a message.";
    }
    // Reached only for a value outside the enumerators; midiErrorText turns the resulting empty
    // text into an "Unknown" message.
    return {};
}

} // namespace

std::string midiErrorText(MidiResult result, std::string_view detail)
{
    std::string text(headline(result));
    if (text.empty())
        text = "Unknown MIDI output error " + std::to_string(static_cast<std::uint32_t>(result))
            + ".";
    // Detail is appended after one space; an empty detail leaves the headline alone.
    if (!detail.empty()) {
        text += ' ';
        text += detail;
    }
    return text;
}

// Adds no final period. withReason("File: a.sf2", "bad") gives "File: a.sf2 (bad)", and an empty
// reason returns the subject unchanged.
std::string withReason(std::string subject, std::string_view reason)
{
    if (!reason.empty()) {
        subject += " (";
        subject += reason;
        subject += ')';
    }
    return subject;
}

} // namespace fretlark
