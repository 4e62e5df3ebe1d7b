// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/service/RtMidiPortList.h"

#include "midi/MidiErrorText.h"
#include "midi/ShortMessage.h"
#include "platform/ProgramIdentity.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

namespace fretlark {

namespace {
constexpr const char* kClientName = identity::kProgramName;
const std::string kPortName = std::string(identity::kProgramName) + " output";
const std::string kProbeName = std::string(identity::kProgramName) + " probe";

std::string portDetail(const std::string& portName, const std::string& reason)
{
    return withReason("Port: " + portName, reason) + ".";
}

// The MIDI systems whose ports are listed, in the order they are listed.
constexpr RtMidi::Api kSystems[] = { RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK };

bool compiledIn(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// Looking for a JACK server that is not there is no error: libjack's complaints
// about it are dropped while this thread looks. The rest reach stderr as before.
thread_local bool lookingForJack = false;

void reportJackError(const char* message)
{
    if (!lookingForJack)
        std::fprintf(stderr, "%s\n", message);
}

// Asked first, so that neither libjack nor RtMidi prints a page of complaints
// on every listing of a machine without JACK or without an ALSA sequencer.
bool systemIsThere(RtMidi::Api api)
{
    if (api == RtMidi::LINUX_ALSA)
        return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
    if (api != RtMidi::UNIX_JACK)
        return true;
    static const bool handlerSet = [] {
        jack_set_error_function(reportJackError);
        jack_set_info_function(reportJackError);
        return true;
    }();
    (void)handlerSet;
    lookingForJack = true;
    jack_client_t* client = jack_client_open(kClientName, JackNoStartServer, nullptr);
    lookingForJack = false;
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

// JACK puts a new connection into the graph it runs at the start of a later
// cycle, and what a port sends before that is lost: the instrument sent right
// after opening would be. Likewise what was sent goes out in the next cycle,
// and a port closed before then loses it: the all-notes-off sent as the user
// leaves a synthesizer would be, and its notes would hang. A client of our own
// that has seen two cycles of its own (its activation is a later change of
// the graph) knows that both have happened.
void waitForTwoJackCycles()
{
    constexpr auto kLongest = std::chrono::milliseconds(500);
    jack_client_t* probe = jack_client_open(kProbeName.c_str(), JackNoStartServer, nullptr);
    if (!probe)
        return;
    std::atomic<int> cycles { 0 };
    jack_set_process_callback(
        probe,
        [](jack_nframes_t, void* counter) {
            ++*static_cast<std::atomic<int>*>(counter);
            return 0;
        },
        &cycles);
    if (jack_activate(probe) == 0) {
        const auto until = std::chrono::steady_clock::now() + kLongest;
        while (cycles < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        jack_deactivate(probe);
    }
    jack_client_close(probe);
}
} // namespace

// Heap-held so that the address RtMidi calls back with stays put.
struct RtMidiPortList::Client {
    RtMidiOut out;
    // RtMidi throws on an error unless a callback takes it; the callback keeps
    // the latest one here for the caller to check.
    std::string lastError;
    // RtMidi reports a JACK server that is not running only as a warning.
    bool reachable = true;
    unsigned portCount = 0;

    // Throws RtMidiError when the MIDI system cannot be reached (the ALSA
    // sequencer is missing, for one).
    explicit Client(RtMidi::Api api)
        : out(api, kClientName)
    {
        out.setErrorCallback(&Client::record, this);
        // The JACK client connects on the first question it is asked.
        portCount = out.getPortCount();
    }

    static void record(RtMidiError::Type type, const std::string& text, void* data)
    {
        auto* client = static_cast<Client*>(data);
        if (type == RtMidiError::WARNING && text.find("not running") != std::string::npos)
            client->reachable = false;
        else if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
            client->lastError = text;
    }

    static std::unique_ptr<Client> tryOpen(RtMidi::Api api)
    {
        if (!compiledIn(api) || !systemIsThere(api))
            return nullptr;
        try {
            auto client = std::make_unique<Client>(api);
            return client->reachable ? std::move(client) : nullptr;
        } catch (const RtMidiError&) {
            return nullptr; // this MIDI system is not there
        }
    }
};

namespace {

class RtMidiPort : public OutputDevice {
public:
    RtMidiPort(std::unique_ptr<RtMidiPortList::Client> client, std::string name, bool viaJack)
        : client_(std::move(client))
        , name_(std::move(name))
        , viaJack_(viaJack)
    {
    }
    ~RtMidiPort() override
    {
        // What was sent last must leave before the port goes.
        if (viaJack_ && sent_)
            waitForTwoJackCycles();
    }
    RtMidiPort(const RtMidiPort&) = delete;
    RtMidiPort& operator=(const RtMidiPort&) = delete;

    MidiStatus send(std::uint32_t message) override
    {
        const ShortMessage m = ShortMessage::unpack(message);
        const unsigned char bytes[] = { m.status, m.data1, m.data2 };
        client_->lastError.clear();
        client_->out.sendMessage(bytes, m.length());
        sent_ = true;
        if (!client_->lastError.empty())
            return MidiStatus::failure(
                MidiResult::SendFailed, portDetail(name_, client_->lastError));
        return {};
    }

private:
    std::unique_ptr<RtMidiPortList::Client> client_; // closes the port when it goes
    std::string name_;
    bool viaJack_;
    bool sent_ = false;
};

} // namespace

RtMidiPortList::RtMidiPortList() = default;
RtMidiPortList::~RtMidiPortList() = default;

unsigned RtMidiPortList::count()
{
    entries_.clear();
    std::vector<RtMidi::Api> reachable;
    for (RtMidi::Api api : kSystems) {
        const auto client = Client::tryOpen(api);
        if (!client)
            continue;
        reachable.push_back(api);
        for (unsigned i = 0; i < client->portCount; ++i)
            entries_.push_back({ api, client->out.getPortName(i), false });
    }
    // Someone who runs JACK connects programs in JACK; otherwise the ALSA
    // sequencer is where other programs look.
    if (!reachable.empty())
        entries_.push_back({ reachable.back(), kVirtualPortListName, true });
    return static_cast<unsigned>(entries_.size());
}

std::string RtMidiPortList::name(unsigned index)
{
    return index < entries_.size() ? entries_[index].name : std::string();
}

std::unique_ptr<OutputDevice> RtMidiPortList::open(unsigned index, MidiStatus& status)
{
    if (index >= entries_.size()) {
        status = MidiStatus::failure(MidiResult::BadDeviceId);
        return nullptr;
    }
    const Entry entry = entries_[index];
    auto client = Client::tryOpen(static_cast<RtMidi::Api>(entry.api));
    if (!client) {
        status = MidiStatus::failure(
            MidiResult::PortFailed, portDetail(entry.name, "its MIDI system is gone"));
        return nullptr;
    }
    client->lastError.clear();
    if (entry.isVirtual) {
        client->out.openVirtualPort(kVirtualPortName);
    } else {
        // Port numbers shift as ports come and go: the port is found again by
        // its name.
        unsigned port = 0;
        while (port < client->portCount && client->out.getPortName(port) != entry.name)
            ++port;
        if (port == client->portCount) {
            status = MidiStatus::failure(
                MidiResult::PortFailed, portDetail(entry.name, "it is no longer there"));
            return nullptr;
        }
        client->out.openPort(port, kPortName);
        if (!client->out.isPortOpen() && client->lastError.empty())
            client->lastError = "the system refused it";
        if (entry.api == RtMidi::UNIX_JACK && client->lastError.empty())
            waitForTwoJackCycles();
    }
    if (!client->lastError.empty()) {
        status = MidiStatus::failure(
            MidiResult::PortFailed, portDetail(entry.name, client->lastError));
        return nullptr;
    }
    status = {};
    return std::make_unique<RtMidiPort>(
        std::move(client), entry.name, entry.api == RtMidi::UNIX_JACK);
}

} // namespace fretlark
