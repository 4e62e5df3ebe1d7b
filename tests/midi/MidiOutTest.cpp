// SPDX-License-Identifier: GPL-3.0-or-later
// The output port over a recording service: what reaches the service, and
// which failures the user is shown.
#include "midi/MIDI_OUT.h"

#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using test::RecordingMessageBox;
using test::RecordingMidiService;
using Kind = RecordingMidiService::Kind;

struct PackCase {
    int status, data1, data2;
    std::int32_t packed;
};

class PackShortMsg : public ::testing::TestWithParam<PackCase> { };

// The status goes in the low byte, then data1, then data2, and the top byte stays 0. For example,
// 0x90, 60, 127 gives 0x90 | 0x3C << 8 | 0x7F << 16 = 0x007F3C90.
TEST_P(PackShortMsg, PutsStatusThenDataBytesFromTheLowEnd)
{
    const PackCase& c = GetParam();
    EXPECT_EQ(MIDI_OUT::PackShortMsg(c.status, c.data1, c.data2), c.packed);
}

INSTANTIATE_TEST_SUITE_P(Messages, PackShortMsg,
    ::testing::Values(PackCase { 0x90, 60, 127, 0x007F3C90 }, // note on
        PackCase { 0xC0, 29, 0, 0x00001DC0 }, // program change: data2 stays 0
        PackCase { 0xB0, 123, 0, 0x00007BB0 }, // all notes off
        PackCase { 0x90, 64, 0, 0x00004090 }, // note off as velocity 0
        PackCase { 0xBF, 127, 127, 0x007F7FBF })); // every field at its top

class MidiOutTest : public ::testing::Test {
protected:
    RecordingMidiService service;
    RecordingMessageBox boxes;
    // port is declared after service and boxes, which it is built from.
    MIDI_OUT port { service, boxes };
};

TEST_F(MidiOutTest, SendPacksTheMessageOntoTheOpenHandle)
{
    port.OpenOutputPort(0);
    service.clear();
    port.SendShortMsg(0x90, 40, 127);
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].handle, port.handle());
    // 0x90, 40 (0x28), 127 packs to 0x007F2890.
    EXPECT_EQ(service.calls[0].message, 0x007F2890u);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MidiOutTest, AFailedOpenShowsOneBoxAndLeavesThePortClosed)
{
    // With no devices, device 0 is unknown, so the open fails with BadDeviceId.
    service.deviceCount = 0; // a system with no MIDI output device
    port.OpenOutputPort(0);
    EXPECT_FALSE(port.isOpen());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Fretlark Synth");
    EXPECT_EQ(boxes.boxes[0].text, service.errorText(MidiResult::BadDeviceId));
}

TEST_F(MidiOutTest, ClosingAClosedPortCallsNothingAndShowsNothing)
{
    port.CloseOutputPort();
    EXPECT_TRUE(service.calls.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MidiOutTest, ReopeningTheOpenDeviceClosesItFirst)
{
    port.OpenOutputPort(0);
    const MidiHandle first = port.handle();
    // A second open of the same device first closes the old handle, then opens again. The result
    // is three calls and a new handle.
    port.OpenOutputPort(0);

    ASSERT_EQ(service.calls.size(), 3u);
    EXPECT_EQ(service.calls[0].kind, Kind::Open);
    EXPECT_EQ(service.calls[1].kind, Kind::Close);
    EXPECT_EQ(service.calls[1].handle, first);
    EXPECT_EQ(service.calls[2].kind, Kind::Open);
    EXPECT_EQ(service.calls[2].device, 0);
    EXPECT_TRUE(port.isOpen());
    EXPECT_NE(port.handle(), first);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MidiOutTest, AFailedCloseShowsItsErrorAndStillClosesThePort)
{
    port.OpenOutputPort(0);
    // A close that fails still leaves the port closed, so later closes do nothing.
    service.closeResult = MidiResult::PortFailed;
    port.CloseOutputPort();
    EXPECT_FALSE(port.isOpen());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, service.errorText(MidiResult::PortFailed));

    port.CloseOutputPort(); // already closed: no second call, no second box
    // The two calls are the open and the one close.
    EXPECT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(MidiOutTest, ASendOnAClosedPortGoesOutOnHandleZeroAndItsRefusalIsShown)
{
    // A send on a port that was never opened is not skipped. It goes out on handle 0, and the
    // service's refusal is shown.
    port.SendShortMsg(0x90, 64, 127);
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].kind, Kind::Send);
    EXPECT_EQ(service.calls[0].handle, 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, service.errorText(MidiResult::InvalidHandle));
}

TEST_F(MidiOutTest, AfterClosingSendsAreRefusedAgain)
{
    port.OpenOutputPort(0);
    port.CloseOutputPort();
    port.SendShortMsg(0x90, 64, 127);
    EXPECT_EQ(service.calls.back().handle, 0u);
    // After the close, the handle is 0 again. The one box is the refusal, since the open and the
    // close both succeeded.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

} // namespace
} // namespace fretlark
