// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace fretlark {

// A handle to an open output device; 0 never names one.
using MidiHandle = std::uint32_t;

// Result codes of the MIDI service: 0 is success, each failure has its own code.
enum class MidiResult : std::uint32_t {
    Ok = 0,
    BadDeviceId = 1, // no output device has that number
    InvalidHandle = 2, // the handle is 0, closed, or never opened
    NoSoundFont = 3, // no General MIDI SoundFont on this system
    BadSoundFont = 4, // a SoundFont was found but could not be read
    AudioFailed = 5, // the audio output could not start
    PortFailed = 6, // a system MIDI port could not be opened
    SendFailed = 7, // a system MIDI port refused a message
};

// The operating system's MIDI output service: output devices by number, opened
// to a handle, fed packed short messages (status in bits 0-7, data1 in 8-15,
// data2 in 16-23).
class MidiService {
public:
    virtual ~MidiService() = default;
    virtual MidiResult open(int deviceNumber, MidiHandle* handle) = 0;
    virtual MidiResult close(MidiHandle handle) = 0;
    virtual MidiResult sendShortMsg(MidiHandle handle, std::uint32_t message) = 0;
    // A human text for a result code. Where the latest failure of that kind had
    // a detail (a file, an audio system, a port), the text names it.
    virtual std::string errorText(MidiResult result) const = 0;
};

} // namespace fretlark
