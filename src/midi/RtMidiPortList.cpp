#include "midi/RtMidiPortList.h"

#include "midi/ShortMessage.h"

#include <rtmidi/RtMidi.h>

#include <string>
#include <vector>

namespace fretlark {

namespace {
constexpr const char* kClientName = "Fretlark Synth";
constexpr const char* kPortName = "Fretlark Synth output";

std::string portDetail(const std::string& portName, const std::string& reason)
{
    std::string detail = "Port: " + portName;
    if (!reason.empty())
        detail += " (" + reason + ")";
    return detail + ".";
}
} // namespace

// Heap-held so that the address RtMidi calls back with stays put.
struct RtMidiPortList::Client {
    RtMidiOut out;
    unsigned portCount = 0;
    // RtMidi throws on an error unless a callback takes it; the callback keeps
    // the latest one here for the caller to check.
    std::string lastError;

    // Throws RtMidiError when the MIDI system cannot be reached (the ALSA
    // sequencer is missing, for one).
    explicit Client(RtMidi::Api api)
        : out(api, kClientName)
    {
        out.setErrorCallback(&Client::record, this);
        portCount = out.getPortCount();
    }

    static void record(RtMidiError::Type type, const std::string& text, void* data)
    {
        if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
            static_cast<Client*>(data)->lastError = text;
    }
};

namespace {

class RtMidiPort : public OutputDevice {
public:
    RtMidiPort(std::unique_ptr<RtMidiPortList::Client> client, std::string name)
        : client_(std::move(client))
        , name_(std::move(name))
    {
    }

    MidiStatus send(std::uint32_t message) override
    {
        const ShortMessage m = ShortMessage::unpack(message);
        const unsigned char bytes[] = { m.status, m.data1, m.data2 };
        client_->lastError.clear();
        client_->out.sendMessage(bytes, m.length());
        if (!client_->lastError.empty())
            return MidiStatus::failure(
                MidiResult::SendFailed, portDetail(name_, client_->lastError));
        return {};
    }

private:
    std::unique_ptr<RtMidiPortList::Client> client_; // closes the port when it goes
    std::string name_;
};

} // namespace

RtMidiPortList::RtMidiPortList() = default;
RtMidiPortList::~RtMidiPortList() = default;

unsigned RtMidiPortList::count()
{
    counted_.reset();
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    for (RtMidi::Api api : apis) {
        try {
            auto client = std::make_unique<Client>(api);
            if (client->portCount > 0) {
                counted_ = std::move(client);
                break;
            }
        } catch (const RtMidiError&) {
            // This MIDI system is not there; its ports are not either.
        }
    }
    return counted_ ? counted_->portCount : 0;
}

std::unique_ptr<OutputDevice> RtMidiPortList::open(unsigned index, MidiStatus& status)
{
    if (!counted_ || index >= counted_->portCount) {
        status = MidiStatus::failure(MidiResult::BadDeviceId);
        return nullptr;
    }
    std::unique_ptr<Client> client = std::move(counted_);
    const std::string name = client->out.getPortName(index);
    client->lastError.clear();
    client->out.openPort(index, kPortName);
    if (!client->out.isPortOpen()) {
        status = MidiStatus::failure(MidiResult::PortFailed, portDetail(name, client->lastError));
        return nullptr;
    }
    status = {};
    return std::make_unique<RtMidiPort>(std::move(client), name);
}

} // namespace fretlark
