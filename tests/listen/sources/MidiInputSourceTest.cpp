// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI keyboard as the answer: a port of a private JACK server, fed by a
// small sender of the test's own (run through tests/servers/run-with-jack.sh).
#include "listen/sources/MidiInputSource.h"
#include "Collector.h"
#include "platform/ProgramIdentity.h"

#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace fretlark {
namespace {

using test::Collector;

class MidiInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("JACK_DEFAULT_SERVER"))
            GTEST_SKIP() << "run through tests/servers/run-with-jack.sh";
        sender_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Test keyboard");
        sender_->openVirtualPort("keys");
    }

    static bool listed(const std::string& name)
    {
        const auto ports = midiInputPorts();
        return std::find(ports.begin(), ports.end(), name) != ports.end();
    }

    void send(std::vector<unsigned char> message) { sender_->sendMessage(&message); }

    const std::string kPort = "Test keyboard:keys";
    std::unique_ptr<RtMidiOut> sender_;
};

TEST_F(MidiInput, ANoteOnOfAnyChannelAnswersAndNothingElseDoes)
{
    ASSERT_TRUE(listed(kPort));
    Collector collector;
    std::string whyNot;
    auto source = MidiInputSource::open(kPort, collector.events(), whyNot);
    ASSERT_NE(source, nullptr) << whyNot;
    EXPECT_FALSE(source->hearsTheRoom());
    // JACK connects the port at the start of a later cycle.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    send({ 0x90, 60, 100 }); // channel 1
    send({ 0x90, 60, 0 }); // a note-off spelt as a note-on
    send({ 0x80, 60, 64 });
    send({ 0xB0, 7, 100 }); // a controller
    send({ 0x9F, 45, 1 }); // channel 16, the softest note
    ASSERT_TRUE(collector.waitFor([](const Collector& c) { return c.notesHeld().size() >= 2; }, 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(collector.notes(), (std::vector<int> { 60, 45 }));
    EXPECT_TRUE(collector.gone().empty());
    EXPECT_TRUE(source->stillThere());

    // The keyboard is unplugged: its port is no longer there.
    sender_.reset();
    EXPECT_FALSE(source->stillThere());
}

TEST_F(MidiInput, TheProgramsOwnPortsAreNotOffered)
{
    RtMidiOut own(RtMidi::UNIX_JACK, identity::kProgramName);
    own.openVirtualPort("virtual port");
    const auto ports = midiInputPorts();
    EXPECT_TRUE(listed(kPort));
    for (const std::string& port : ports)
        EXPECT_EQ(port.find(identity::kProgramName), std::string::npos) << port;
}

TEST_F(MidiInput, APortThatIsNotThereIsRefused)
{
    Collector collector;
    std::string whyNot;
    EXPECT_EQ(MidiInputSource::open("No such keyboard:keys", collector.events(), whyNot), nullptr);
    EXPECT_FALSE(whyNot.empty());
}

} // namespace
} // namespace fretlark
