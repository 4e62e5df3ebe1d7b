// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fretlark::test {

// A MIDI service that records every call. Devices 0..deviceCount-1 exist; a
// send on a handle that is not open is refused, as a real service does.
class RecordingMidiService : public MidiService {
public:
    enum class Kind { Open, Close, Send };
    struct Call {
        Kind kind;
        int device = -1; // Open
        MidiHandle handle = 0; // Close, Send
        std::uint32_t message = 0; // Send
    };
    // A sent message unpacked, for readable expectations.
    struct Message {
        int status, data1, data2;
        bool operator==(const Message&) const = default;
    };

    int deviceCount = 1;
    MidiResult openResult = MidiResult::Ok; // forced result of open()
    MidiResult closeResult = MidiResult::Ok; // forced result of close()
    std::vector<Call> calls;

    MidiResult open(int deviceNumber, MidiHandle* handle) override
    {
        calls.push_back({ Kind::Open, deviceNumber, 0, 0 });
        if (deviceNumber < 0 || deviceNumber >= deviceCount)
            return MidiResult::BadDeviceId;
        if (openResult != MidiResult::Ok)
            return openResult;
        *handle = nextHandle_++;
        openHandle_ = *handle;
        return MidiResult::Ok;
    }
    MidiResult close(MidiHandle handle) override
    {
        calls.push_back({ Kind::Close, -1, handle, 0 });
        if (handle == 0 || handle != openHandle_)
            return MidiResult::InvalidHandle;
        openHandle_ = 0;
        return closeResult;
    }
    MidiResult sendShortMsg(MidiHandle handle, std::uint32_t message) override
    {
        calls.push_back({ Kind::Send, -1, handle, message });
        if (handle == 0 || handle != openHandle_)
            return MidiResult::InvalidHandle;
        return MidiResult::Ok;
    }
    std::string errorText(MidiResult result) const override
    {
        return "error " + std::to_string(static_cast<std::uint32_t>(result));
    }

    bool isOpen() const { return openHandle_ != 0; }

    // Every sent message, unpacked, in order.
    std::vector<Message> messages() const
    {
        std::vector<Message> out;
        for (const Call& c : calls)
            if (c.kind == Kind::Send)
                out.push_back({ int(c.message & 0xFF), int((c.message >> 8) & 0xFF),
                    int((c.message >> 16) & 0xFF) });
        return out;
    }
    void clear() { calls.clear(); }

private:
    MidiHandle nextHandle_ = 0x100;
    MidiHandle openHandle_ = 0;
};

// What AllNotesOff sends: all sound off (controller 120) and all notes off
// (controller 123) on each channel in turn, 0 to 15.
inline std::vector<RecordingMidiService::Message> allNotesOffMessages()
{
    std::vector<RecordingMidiService::Message> out;
    for (int channel = 0; channel < 16; ++channel) {
        out.push_back({ 0xB0 + channel, 120, 0 });
        out.push_back({ 0xB0 + channel, 123, 0 });
    }
    return out;
}

} // namespace fretlark::test
