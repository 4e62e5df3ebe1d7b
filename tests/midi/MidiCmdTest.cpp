// SPDX-License-Identifier: GPL-3.0-or-later
// The channel commands: which messages each sends, in which order, and that a
// refused message neither stops nor repeats the rest.
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"

#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace fretlark {
namespace {

using test::allNotesOffMessages;
using test::RecordingMessageBox;
using test::RecordingMidiService;
using Message = RecordingMidiService::Message;

// One row per channel command. name becomes the test's name, command is run on a fresh MIDI_CMD,
// and messages lists what the service must receive, in order.
struct CommandCase {
    const char* name;
    std::function<void(MIDI_CMD&)> command;
    std::vector<Message> messages;
};

class ChannelCommand : public ::testing::TestWithParam<CommandCase> {
protected:
    RecordingMidiService service;
    RecordingMessageBox boxes;
    // Members are built in the order they are declared. port needs service and boxes, and commands
    // needs port, so moving them around would hand over objects not yet built.
    MIDI_OUT port { service, boxes };
    MIDI_CMD commands { port };
};

TEST_P(ChannelCommand, SendsItsMessagesInOrder)
{
    port.OpenOutputPort(0);
    // Clearing the recording drops the open call, so only the command's own messages are compared.
    service.clear();
    GetParam().command(commands);
    EXPECT_EQ(service.messages(), GetParam().messages);
    // No box means the port accepted every message sent.
    EXPECT_TRUE(boxes.boxes.empty());
}

// The status byte is the message type joined with the channel: ControlChange on channel 3 gives
// 0xB3, and NoteOn on 9 gives 0x99. ProgramChange first sends controller 0 carrying the bank, then
// the program change with 0 as its second byte. The last lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Commands, ChannelCommand,
    ::testing::Values(
        CommandCase { "NoteOn", [](MIDI_CMD& c) { c.NoteOn(0, 40, 127); }, { { 0x90, 40, 127 } } },
        CommandCase { "NoteOnOtherChannel", [](MIDI_CMD& c) { c.NoteOn(9, 37, 100); },
            { { 0x99, 37, 100 } } },
        // A note-on with velocity 0; status 0x80 is never used.
        CommandCase { "NoteOff", [](MIDI_CMD& c) { c.NoteOff(0, 64); }, { { 0x90, 64, 0 } } },
        CommandCase { "ControlChange", [](MIDI_CMD& c) { c.ControlChange(3, 7, 100); },
            { { 0xB3, 7, 100 } } },
        CommandCase { "ProgramChange", [](MIDI_CMD& c) { c.ProgramChange(0, 0, 29); },
            { { 0xB0, 0, 0 }, { 0xC0, 29, 0 } } },
        CommandCase { "ProgramChangeWithBank", [](MIDI_CMD& c) { c.ProgramChange(2, 8, 127); },
            { { 0xB2, 0, 8 }, { 0xC2, 127, 0 } } }),
    [](const auto& info) { return std::string(info.param.name); });

class AllNotesOff : public ::testing::Test {
protected:
    RecordingMidiService service;
    RecordingMessageBox boxes;
    MIDI_OUT port { service, boxes };
    MIDI_CMD commands { port };

    static std::vector<Message> expected() { return allNotesOffMessages(); }
};

TEST_F(AllNotesOff, SilencesEveryChannelInAscendingOrder)
{
    port.OpenOutputPort(0);
    service.clear();
    commands.AllNotesOff();
    const auto sent = service.messages();
    // 16 channels times two controllers, 120 and 123, gives 32 messages. They are sent channel by
    // channel from 0xB0 up to 0xBF, with 120 before 123 on each channel.
    ASSERT_EQ(sent.size(), 32u);
    EXPECT_EQ(sent.front(), (Message { 0xB0, 120, 0 }));
    EXPECT_EQ(sent[1], (Message { 0xB0, 123, 0 }));
    EXPECT_EQ(sent.back(), (Message { 0xBF, 123, 0 }));
    EXPECT_EQ(sent, expected());
}

// Each refusal shows a box but does not stop the loop, so all 32 messages still reach the service.
TEST_F(AllNotesOff, OnAClosedPortTriesAll32AndShowsEachRefusal)
{
    commands.AllNotesOff();
    EXPECT_EQ(service.messages(), expected());
    // The port was never opened, so every call carries handle 0.
    for (const auto& call : service.calls)
        EXPECT_EQ(call.handle, 0u);
    ASSERT_EQ(boxes.boxes.size(), 32u);
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.caption, "Fretlark Synth");
        // The box shows the service's own text for the refusal.
        EXPECT_EQ(box.text, service.errorText(MidiResult::InvalidHandle));
    }
}

TEST(ProgramChangeOnClosedPort, StillSendsTheProgramAfterTheRefusedBankSelect)
{
    RecordingMidiService service;
    RecordingMessageBox boxes;
    MIDI_OUT port { service, boxes };
    MIDI_CMD commands { port };
    // The box for the bank select is up while the program change waits.
    std::size_t sentWhileFirstBoxUp = 0;
    // whileShown runs while a box is up. While the first box is up, it records how many messages
    // the service has seen so far.
    boxes.whileShown = [&] {
        if (boxes.boxes.size() == 1)
            sentWhileFirstBoxUp = service.calls.size();
    };
    commands.ProgramChange(0, 0, 29);
    EXPECT_EQ(service.messages(), (std::vector<Message> { { 0xB0, 0, 0 }, { 0xC0, 29, 0 } }));
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // The count is 1: the bank select's box was up before the program change was sent. The
    // messages go one by one, each waiting for its box.
    EXPECT_EQ(sentWhileFirstBoxUp, 1u);
}

} // namespace
} // namespace fretlark
