// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiErrorText.h"
#include "midi/MidiService.h"
#include "synth/BuiltinSynth.h"

namespace fretlark::test {

// Puts one synthesizer, opened without audio output, behind the service seam:
// the real port and channel commands drive it while the test renders its sound.
class OfflineSynthService : public MidiService {
public:
    explicit OfflineSynthService(BuiltinSynth& synth)
        : synth_(synth)
    {
    }

    MidiResult open(int deviceNumber, MidiHandle* handle) override
    {
        if (deviceNumber != 0)
            return MidiResult::BadDeviceId;
        open_ = true;
        *handle = kHandle;
        return MidiResult::Ok;
    }
    MidiResult close(MidiHandle handle) override
    {
        if (!open_ || handle != kHandle)
            return MidiResult::InvalidHandle;
        open_ = false;
        return MidiResult::Ok;
    }
    MidiResult sendShortMsg(MidiHandle handle, std::uint32_t message) override
    {
        if (!open_ || handle != kHandle)
            return MidiResult::InvalidHandle;
        return synth_.send(message).result;
    }
    std::string errorText(MidiResult result) const override { return midiErrorText(result); }

private:
    static constexpr MidiHandle kHandle = 1;
    BuiltinSynth& synth_;
    bool open_ = false;
};

} // namespace fretlark::test
