// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/sources/MidiInputSource.h"

#include "platform/ProgramIdentity.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace fretlark {

namespace {

const std::string kClientName = std::string(identity::kProgramName) + " input";

// The MIDI systems whose ports are listed, in the order they are listed.
constexpr RtMidi::Api kSystems[] = { RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK };

// Asked first, so that neither libjack nor RtMidi complains on a machine
// without JACK or without an ALSA sequencer.
bool systemIsThere(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    if (std::find(apis.begin(), apis.end(), api) == apis.end())
        return false;
    if (api == RtMidi::LINUX_ALSA)
        return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
    // A JACK server that is not there is no error: libjack's complaints are
    // dropped while this looks, and whatever handlers were set come back.
    auto* const error = jack_error_callback;
    auto* const info = jack_info_callback;
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
    jack_client_t* client = jack_client_open(kClientName.c_str(), JackNoStartServer, nullptr);
    jack_set_error_function(error);
    jack_set_info_function(info);
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

// RtMidi throws on errors unless a callback takes them; warnings (a JACK
// server that is not running) are answered by systemIsThere() already.
void quietErrors(RtMidiError::Type, const std::string&, void*) { }

std::unique_ptr<RtMidiIn> inputOf(RtMidi::Api api)
{
    if (!systemIsThere(api))
        return nullptr;
    try {
        auto in = std::make_unique<RtMidiIn>(api, kClientName);
        in->setErrorCallback(quietErrors, nullptr);
        return in;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

bool isOurOwn(const std::string& portName)
{
    return portName.starts_with(identity::kProgramName)
        || portName.find(std::string(":") + identity::kProgramName) != std::string::npos;
}

std::vector<std::string> portsOf(RtMidiIn& in)
{
    std::vector<std::string> names;
    const unsigned count = in.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        std::string name = in.getPortName(i);
        if (!name.empty() && !isOurOwn(name))
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace

std::vector<std::string> midiInputPorts()
{
    std::vector<std::string> names;
    for (RtMidi::Api api : kSystems)
        if (const auto in = inputOf(api)) {
            const auto more = portsOf(*in);
            names.insert(names.end(), more.begin(), more.end());
        }
    return names;
}

// Heap-held so that the address RtMidi calls back with stays put.
struct MidiInputSource::Port {
    std::string name;
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    NoteSourceEvents events;
    // Asked whether the port is still there: a client of its own, made once,
    // rather than a new one (and, on JACK, a change of the graph) each time.
    std::unique_ptr<RtMidiIn> lister;
    // Last, so that it closes before the events it calls go.
    std::unique_ptr<RtMidiIn> in;

    static void onMessage(double, std::vector<unsigned char>* message, void* data)
    {
        auto* port = static_cast<Port*>(data);
        if (!message || message->size() < 3)
            return;
        const unsigned char status = (*message)[0];
        const int note = (*message)[1] & 0x7F;
        const int velocity = (*message)[2] & 0x7F;
        if ((status & 0xF0) != 0x90 || velocity == 0)
            return; // a note-on with velocity 0 is a note-off
        HeardNote heard;
        heard.midiNote = note;
        heard.frequency = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        if (port->events.heard)
            port->events.heard(heard);
    }
};

std::unique_ptr<MidiInputSource> MidiInputSource::open(
    const std::string& portName, NoteSourceEvents events, std::string& whyNot)
{
    for (RtMidi::Api api : kSystems) {
        auto in = inputOf(api);
        if (!in)
            continue;
        const unsigned count = in->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            if (in->getPortName(i) != portName)
                continue;
            auto port = std::make_unique<Port>();
            port->name = portName;
            port->api = api;
            port->events = std::move(events);
            try {
                // Only note messages matter: system exclusive, timing and
                // active sensing are dropped by the MIDI system's reader.
                in->ignoreTypes(true, true, true);
                in->setCallback(&Port::onMessage, port.get());
                in->openPort(i, "listen");
            } catch (const RtMidiError& error) {
                whyNot = error.getMessage();
                return nullptr;
            }
            if (!in->isPortOpen()) {
                whyNot = "the MIDI system refused the port";
                return nullptr;
            }
            port->in = std::move(in);
            return std::unique_ptr<MidiInputSource>(new MidiInputSource(std::move(port)));
        }
    }
    whyNot = "no MIDI input port of that name";
    return nullptr;
}

MidiInputSource::MidiInputSource(std::unique_ptr<Port> port)
    : port_(std::move(port))
{
}

MidiInputSource::~MidiInputSource()
{
    // Closing stops RtMidi's reader thread before the port's events go.
    port_->in->cancelCallback();
    port_->in->closePort();
}

bool MidiInputSource::stillThere()
{
    if (!port_->lister)
        port_->lister = inputOf(port_->api);
    if (!port_->lister)
        return false; // the MIDI system itself has gone
    const auto ports = portsOf(*port_->lister);
    return std::find(ports.begin(), ports.end(), port_->name) != ports.end();
}

} // namespace fretlark
