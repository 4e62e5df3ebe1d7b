// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiService.h"
#include "midi/OutputCatalogue.h"
#include "midi/service/MidiPortList.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fretlark {

// The program's MIDI service: device 0 is the built-in synthesizer, so that a
// computer without MIDI hardware still sounds; devices 1 to n are the system's
// MIDI output ports. Several devices may be open at once, each under its own
// handle; a handle is never reused, so a stale one stays invalid.
class SystemMidiService : public MidiService, public OutputCatalogue {
public:
    // Opens device 0, the built-in synthesizer: null with a failure in status
    // when it cannot. The service knows no more of the synthesizer than this.
    using BuiltinOpener = std::function<std::unique_ptr<OutputDevice>(MidiStatus& status)>;

    SystemMidiService(BuiltinOpener openBuiltin, std::unique_ptr<MidiPortList> ports);
    ~SystemMidiService() override;

    MidiResult open(int deviceNumber, MidiHandle* handle) override;
    MidiResult close(MidiHandle handle) override;
    MidiResult sendShortMsg(MidiHandle handle, std::uint32_t message) override;
    std::string errorText(MidiResult result) const override;

    std::vector<std::string> outputNames() override;

private:
    MidiResult fail(const MidiStatus& status);
    std::unique_ptr<OutputDevice> openDevice(int deviceNumber, MidiStatus& status);

    static constexpr std::size_t kResultCount
        = static_cast<std::size_t>(MidiResult::SendFailed) + 1;

    BuiltinOpener openBuiltin_;
    std::unique_ptr<MidiPortList> ports_;
    std::map<MidiHandle, std::unique_ptr<OutputDevice>> devices_;
    MidiHandle lastHandle_ = 0;
    // The detail of the latest failure of each kind, for errorText().
    std::array<std::string, kResultCount> details_;
};

} // namespace fretlark
