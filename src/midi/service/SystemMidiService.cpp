// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/service/SystemMidiService.h"

#include "midi/MidiErrorText.h"

namespace fretlark {

namespace {
// Port devices are numbered 1 to portCount. For example, device 5 with 2 ports gives "Device 5 was
// asked for; there are devices 0 (the built-in synthesizer) to 2."
std::string unknownDeviceDetail(int deviceNumber, unsigned portCount)
{
    std::string detail = "Device " + std::to_string(deviceNumber) + " was asked for; ";
    if (portCount == 0)
        return detail + "only device 0, the built-in synthesizer, is there.";
    return detail + "there are devices 0 (the built-in synthesizer) to " + std::to_string(portCount)
        + ".";
}
} // namespace

SystemMidiService::SystemMidiService(BuiltinOpener openBuiltin, std::unique_ptr<MidiPortList> ports)
    : openBuiltin_(std::move(openBuiltin))
    , ports_(std::move(ports))
{
}

SystemMidiService::~SystemMidiService() = default;

// On failure, *handle is left as it was and the failure's detail is kept for errorText. Each
// success takes the number one past the last handle given.
MidiResult SystemMidiService::open(int deviceNumber, MidiHandle* handle)
{
    MidiStatus status;
    std::unique_ptr<OutputDevice> device = openDevice(deviceNumber, status);
    if (!device)
        return fail(status);
    *handle = ++lastHandle_;
    devices_.emplace(*handle, std::move(device));
    return MidiResult::Ok;
}

std::unique_ptr<OutputDevice> SystemMidiService::openDevice(int deviceNumber, MidiStatus& status)
{
    if (deviceNumber == OutputCatalogue::kBuiltinSynthDevice)
        return openBuiltin_(status);
    // The system's ports are counted only now, so that a start-up that opens
    // the built-in synthesizer never touches a MIDI system that is not there.
    const unsigned portCount = deviceNumber > 0 ? ports_->count() : 0;
    // A negative number is rejected without counting any ports. With 2 ports, device 2 opens port
    // index 1 and device 3 fails.
    if (deviceNumber < 0 || static_cast<unsigned>(deviceNumber) > portCount) {
        status = MidiStatus::failure(
            MidiResult::BadDeviceId, unknownDeviceDetail(deviceNumber, portCount));
        return nullptr;
    }
    // The index is taken against the count made just above, the only count that open understands.
    return ports_->open(static_cast<unsigned>(deviceNumber - 1), status);
}

MidiResult SystemMidiService::close(MidiHandle handle)
{
    // Erasing destroys the device, which closes it. A handle that was never opened, or is already
    // closed, erases nothing and gives InvalidHandle.
    return devices_.erase(handle) == 1 ? MidiResult::Ok : MidiResult::InvalidHandle;
}

MidiResult SystemMidiService::sendShortMsg(MidiHandle handle, std::uint32_t message)
{
    const auto found = devices_.find(handle);
    if (found == devices_.end())
        return MidiResult::InvalidHandle;
    const MidiStatus status = found->second->send(message);
    return status.ok() ? MidiResult::Ok : fail(status);
}

std::vector<std::string> SystemMidiService::outputNames()
{
    // A name's index equals its device number: the port at index i is listed at i + 1.
    std::vector<std::string> names { kBuiltinSynthName };
    const unsigned portCount = ports_->count();
    for (unsigned i = 0; i < portCount; ++i)
        names.push_back(ports_->name(i));
    return names;
}

std::string SystemMidiService::errorText(MidiResult result) const
{
    const auto index = static_cast<std::size_t>(result);
    // A code with a slot shows the detail of its latest failure; any other code gets its text
    // without a detail.
    return midiErrorText(result, index < details_.size() ? details_[index] : std::string());
}

MidiResult SystemMidiService::fail(const MidiStatus& status)
{
    // One detail is kept per result code, and a later failure of the same kind replaces the
    // earlier one.
    const auto index = static_cast<std::size_t>(status.result);
    if (index < details_.size())
        details_[index] = status.detail;
    return status.result;
}

} // namespace fretlark
