// SPDX-License-Identifier: GPL-3.0-or-later
// The service behind the port: device numbering, handles, and the texts the
// user reads when something fails, with fake system ports and the real
// synthesizer (stepped by hand, no audio output).
#include "midi/service/SystemMidiService.h"
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"
#include "midi/service/RtMidiPortList.h"
#include "synth/BuiltinSynth.h"

#include "RecordingMessageBox.h"
#include "ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fretlark {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// System ports that record what they are sent; one may refuse to open, one to
// take messages.
class FakePortList : public MidiPortList {
public:
    // opens = false makes open fail with PortFailed. takesMessages = false lets the port open but
    // makes each send fail with SendFailed. Both failures name the port in their detail.
    struct Port {
        std::string name;
        bool opens = true;
        bool takesMessages = true;
    };
    // Each message a port accepted, with that port's name.
    struct Sent {
        std::string port;
        std::uint32_t message;
    };

    std::vector<Port> ports;
    std::vector<Sent> sent;
    // Counts calls to count(). This shows whether opening a device made the service list the
    // system ports.
    int countCalls = 0;

    unsigned count() override
    {
        ++countCalls;
        return static_cast<unsigned>(ports.size());
    }
    // at() throws for an index past the list rather than reading beyond it.
    std::string name(unsigned index) override { return ports.at(index).name; }
    // status is written only on failure. On success, the caller gets a Device with its own copy of
    // the Port.
    std::unique_ptr<OutputDevice> open(unsigned index, MidiStatus& status) override
    {
        const Port& port = ports.at(index);
        if (!port.opens) {
            status = MidiStatus::failure(MidiResult::PortFailed, "Port: " + port.name + ".");
            return nullptr;
        }
        return std::make_unique<Device>(*this, port);
    }

private:
    // The Device keeps a reference to its list, so accepted sends are added to list.sent. The list
    // must outlive the Device. The Port is copied, so later edits to ports do not affect a port
    // that is already open.
    struct Device : OutputDevice {
        Device(FakePortList& list, Port port)
            : list(list)
            , port(std::move(port))
        {
        }
        MidiStatus send(std::uint32_t message) override
        {
            if (!port.takesMessages)
                return MidiStatus::failure(MidiResult::SendFailed, "Port: " + port.name + ".");
            list.sent.push_back({ port.name, message });
            // An empty MidiStatus is what the service reports as Ok; the send to device 1 below
            // expects Ok.
            return {};
        }
        FakePortList& list;
        Port port;
    };
};

BuiltinSynthConfig offlineSynth()
{
    BuiltinSynthConfig config;
    // With audio output off, the synthesizer is stepped by hand and needs no sound server.
    config.audioOutput = false;
    return config;
}

class SystemMidiServiceTest : public ::testing::Test {
protected:
    SystemMidiServiceTest()
    {
        auto fake = std::make_unique<FakePortList>();
        // These three ports become devices 1 to 3, because device 0 is the built-in synthesizer.
        fake->ports
            = { { "Keyboard Out" }, { "Busy Port", false }, { "Broken Cable", true, false } };
        // The fake is moved into the service, so the fixture keeps only this raw pointer to
        // inspect it.
        ports = fake.get();
        service = std::make_unique<SystemMidiService>(
            BuiltinSynth::opener(offlineSynth()), std::move(fake));
    }

    MidiHandle open(int device)
    {
        MidiHandle handle = 0;
        // EXPECT rather than ASSERT: after a failed open, the test goes on with handle 0.
        EXPECT_EQ(service->open(device, &handle), MidiResult::Ok);
        return handle;
    }

    FakePortList* ports;
    std::unique_ptr<SystemMidiService> service;
};

struct DeviceCase {
    int device;
    MidiResult result;
};

class DeviceNumber : public SystemMidiServiceTest,
                     public ::testing::WithParamInterface<DeviceCase> { };

TEST_P(DeviceNumber, OpensTheSynthesizerThenTheSystemPortsAndNothingElse)
{
    MidiHandle handle = 0;
    // On success the handle is non-zero, and on failure it stays 0.
    EXPECT_EQ(service->open(GetParam().device, &handle), GetParam().result);
    if (GetParam().result == MidiResult::Ok)
        EXPECT_NE(handle, 0u);
    else
        EXPECT_EQ(handle, 0u);
}

// Device 2 fails because its port refuses to open. Device 3 opens even though its sends will fail.
// 4 is one past the last port, and negative or very large numbers are refused too.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceNumber,
    ::testing::Values(DeviceCase { 0, MidiResult::Ok }, // the built-in synthesizer
        DeviceCase { 1, MidiResult::Ok }, // "Keyboard Out"
        DeviceCase { 2, MidiResult::PortFailed }, // "Busy Port"
        DeviceCase { 3, MidiResult::Ok }, // "Broken Cable"
        DeviceCase { 4, MidiResult::BadDeviceId }, DeviceCase { -1, MidiResult::BadDeviceId },
        DeviceCase { 32767, MidiResult::BadDeviceId }));

TEST_F(SystemMidiServiceTest, OpeningTheSynthesizerLeavesTheSystemPortsUncounted)
{
    open(0);
    // Opening the synthesizer never asks the port list how many ports there are.
    EXPECT_EQ(ports->countCalls, 0);
}

TEST_F(SystemMidiServiceTest, DeviceOneIsTheFirstSystemPort)
{
    const MidiHandle handle = open(1);
    EXPECT_EQ(service->sendShortMsg(handle, 0x007F3C90), MidiResult::Ok);
    ASSERT_EQ(ports->sent.size(), 1u);
    EXPECT_EQ(ports->sent[0].port, "Keyboard Out");
    EXPECT_EQ(ports->sent[0].message, 0x007F3C90u);
}

// Each open gets a new handle, even for the same device twice. A send on the synthesizer's handle
// must not reach the fake port.
TEST_F(SystemMidiServiceTest, EachOpenGetsItsOwnHandleAndDevicesStayApart)
{
    const MidiHandle synth = open(0);
    const MidiHandle keyboard = open(1);
    const MidiHandle synthAgain = open(0);
    EXPECT_EQ((std::set<MidiHandle> { synth, keyboard, synthAgain }).size(), 3u);

    EXPECT_EQ(service->sendShortMsg(synth, 0x007F3C90), MidiResult::Ok);
    EXPECT_TRUE(ports->sent.empty());
    EXPECT_EQ(service->sendShortMsg(keyboard, 0x00003C90), MidiResult::Ok);
    EXPECT_EQ(ports->sent.size(), 1u);
}

struct HandleCase {
    const char* name;
    // Gives the handle to use after setting the service up.
    std::function<MidiHandle(SystemMidiService&)> prepare;
};

class StaleHandle : public SystemMidiServiceTest,
                    public ::testing::WithParamInterface<HandleCase> { };

TEST_P(StaleHandle, IsRefusedForSendAndClose)
{
    const MidiHandle handle = GetParam().prepare(*service);
    EXPECT_EQ(service->sendShortMsg(handle, 0x007F3C90), MidiResult::InvalidHandle);
    // Both send and close must check the handle. Neither may act on a zero, unknown, closed or
    // replaced handle.
    EXPECT_EQ(service->close(handle), MidiResult::InvalidHandle);
}

INSTANTIATE_TEST_SUITE_P(Handles, StaleHandle,
    ::testing::Values(HandleCase { "Zero", [](SystemMidiService&) { return MidiHandle { 0 }; } },
        HandleCase { "NeverOpened", [](SystemMidiService&) { return MidiHandle { 12345 }; } },
        HandleCase { "Closed",
            [](SystemMidiService& s) {
                // A closed handle stays refused.
                MidiHandle h = 0;
                s.open(0, &h);
                s.close(h);
                return h;
            } },
        // A handle is not reused: the one closed before a reopen stays invalid.
        HandleCase { "ClosedThenDeviceReopened",
            [](SystemMidiService& s) {
                // h is closed before the same device is opened again. The new open must not give h
                // back.
                MidiHandle h = 0, again = 0;
                s.open(0, &h);
                s.close(h);
                s.open(0, &again);
                return h;
            } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemMidiServiceTest, EveryResultHasItsOwnText)
{
    std::set<std::string> texts;
    // This counts through every result from 0 up to SendFailed. Each must have text, and all the
    // texts must differ.
    for (auto code = 0u; code <= static_cast<unsigned>(MidiResult::SendFailed); ++code) {
        const std::string text = service->errorText(static_cast<MidiResult>(code));
        EXPECT_FALSE(text.empty()) << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), static_cast<unsigned>(MidiResult::SendFailed) + 1);
    // A result the service does not know still gets a text, and that text shows its number.
    EXPECT_THAT(service->errorText(static_cast<MidiResult>(99)), HasSubstr("99"));
}

TEST_F(SystemMidiServiceTest, FailureTextsNameWhatFailed)
{
    MidiHandle handle = 0;
    // Each text carries details of the last failure of its kind. Opening device 7 should name it,
    // along with 0 and 3, the first and last devices in this fixture.
    service->open(7, &handle);
    EXPECT_THAT(service->errorText(MidiResult::BadDeviceId),
        AllOf(HasSubstr("no MIDI output device"), HasSubstr("Device 7"), HasSubstr("0"),
            HasSubstr("3")));

    service->open(2, &handle);
    EXPECT_THAT(service->errorText(MidiResult::PortFailed),
        AllOf(HasSubstr("could not be opened"), HasSubstr("Busy Port")));

    // Device 3 opens, but its sends fail, and the SendFailed text names that port.
    handle = open(3);
    EXPECT_EQ(service->sendShortMsg(handle, 0x007F3C90), MidiResult::SendFailed);
    EXPECT_THAT(service->errorText(MidiResult::SendFailed), HasSubstr("Broken Cable"));

    EXPECT_THAT(service->errorText(MidiResult::InvalidHandle), HasSubstr("not open"));
}

TEST(SystemPorts, AskingForADeviceBeyondThemIsAnUnknownDeviceNotACrash)
{
    // RtMidi throws from its constructor where its MIDI system is missing (no
    // ALSA sequencer in a container); the real port list must absorb that.
    RtMidiPortList ports;
    // count() comes from the same machine as the service's own port list. Device count + 1 is one
    // past the last device, so count 0 makes device 1 unknown.
    const unsigned count = ports.count();
    SystemMidiService service(
        BuiltinSynth::opener(offlineSynth()), std::make_unique<RtMidiPortList>());
    MidiHandle handle = 0;
    EXPECT_EQ(service.open(static_cast<int>(count) + 1, &handle), MidiResult::BadDeviceId);
    EXPECT_THAT(service.errorText(MidiResult::BadDeviceId),
        HasSubstr("Device " + std::to_string(count + 1)));
}

TEST(SystemPorts, AMachineWithoutAMidiSystemHasNone)
{
    // /dev/snd/seq is the ALSA sequencer device. Where it exists, ports could be listed, so the
    // test has nothing to check.
    if (fs::exists("/dev/snd/seq"))
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    RtMidiPortList ports;
    EXPECT_EQ(ports.count(), 0u);
}

// SoundFont failures, each shown through the port as the user meets them: one
// box with a text that says what is wrong and with which file, a port left
// closed, and sends refused afterwards.
class SoundFontFailure : public test::ScratchFolder {
public:
    using ScratchFolder::write;
    // The first `size` bytes of the system's SoundFont: a file cut short in a copy.
    fs::path truncatedSoundFont(std::size_t size)
    {
        // If no SoundFont is found, the expectation fails but the function goes on. The empty path
        // opens nothing, and the file is written as zero bytes.
        const auto standard = findSoundFont(standardSoundFontPaths());
        EXPECT_TRUE(standard) << "no General MIDI SoundFont installed";
        std::ifstream in(standard.value_or(fs::path()), std::ios::binary);
        // Bytes past the end of a shorter file stay zero.
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        return write("truncated.sf2", bytes);
    }

    // Opens device 0 with these SoundFonts and returns the boxes it showed.
    std::vector<test::RecordingMessageBox::Box> openWith(std::vector<fs::path> soundFonts)
    {
        BuiltinSynthConfig config = offlineSynth();
        // Only the given candidates are searched, so the result depends on these files alone.
        config.soundFontCandidates = std::move(soundFonts);
        SystemMidiService service(BuiltinSynth::opener(config), std::make_unique<FakePortList>());
        test::RecordingMessageBox boxes;
        MIDI_OUT port(service, boxes);
        port.OpenOutputPort(0);
        EXPECT_FALSE(port.isOpen());
        // The boxes are copied before the note-on, which adds one more box.
        const auto shown = boxes.boxes;
        // After a failed open, the note-on must be refused with InvalidHandle, adding exactly one
        // box.
        MIDI_CMD(port).NoteOn(0, 64, 127);
        EXPECT_EQ(boxes.boxes.size(), shown.size() + 1);
        EXPECT_EQ(boxes.boxes.back().text, service.errorText(MidiResult::InvalidHandle));
        return shown;
    }
};

TEST_F(SoundFontFailure, NoneFoundNamesThePlacesLookedIn)
{
    // A directory with a SoundFont's name must not count as a SoundFont found, so the text must
    // list both paths.
    fs::create_directories(dir / "directory.sf2");
    const auto boxes = openWith({ dir / "missing.sf2", dir / "directory.sf2" });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Fretlark Synth");
    EXPECT_THAT(boxes[0].text,
        AllOf(HasSubstr("no General MIDI SoundFont"), HasSubstr((dir / "missing.sf2").string()),
            HasSubstr((dir / "directory.sf2").string()), HasSubstr("fluid-soundfont-gm")));
}

struct BadFileCase {
    const char* name;
    std::function<fs::path(SoundFontFailure&)> make;
    const char* reason; // the words for what is wrong
};

class UnreadableSoundFont : public SoundFontFailure,
                            public ::testing::WithParamInterface<BadFileCase> { };

TEST_P(UnreadableSoundFont, IsReportedWithItsPathAndReason)
{
    const fs::path file = GetParam().make(*this);
    // The first file that exists is the one used, even when a later one is good.
    const auto boxes
        = openWith({ dir / "missing.sf2", file, "/usr/share/sounds/sf2/FluidR3_GM.sf2" });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text,
        AllOf(HasSubstr("SoundFont could not be read"), HasSubstr(file.string()),
            HasSubstr(GetParam().reason)));
}

// Truncated keeps the first 1 << 20 = 1,048,576 bytes of the system SoundFont. Garbage is 4096
// copies of one byte, and Empty has no bytes at all.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableSoundFont,
    ::testing::Values(BadFileCase { "Truncated",
                          [](SoundFontFailure& t) { return t.truncatedSoundFont(1 << 20); },
                          "cut short or damaged" },
        BadFileCase { "Garbage",
            [](SoundFontFailure& t) { return t.write("garbage.sf2", std::string(4096, '\x5A')); },
            "not a SoundFont" },
        BadFileCase { "Empty", [](SoundFontFailure& t) { return t.write("empty.sf2", ""); },
            "not a SoundFont" }),
    [](const auto& info) { return std::string(info.param.name); });

// Points PulseAudio clients at a server that is not there, for one test.
class MissingPulseServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current value is saved so TearDown can put it back for later tests in the same
        // process.
        if (const char* current = std::getenv("PULSE_SERVER"))
            saved_ = current;
        // The last argument, 1, overwrites any value already set.
        setenv("PULSE_SERVER", "unix:/nonexistent/fretlark/pulse", 1);
    }
    void TearDown() override
    {
        // Restores the saved value, or removes the variable if there was none.
        if (saved_)
            setenv("PULSE_SERVER", saved_->c_str(), 1);
        else
            unsetenv("PULSE_SERVER");
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(MissingPulseServer, TheSynthesizerOpensAndSaysOnceThatItsSoundWaitsForTheServer)
{
    std::vector<std::string> notices;
    BuiltinSynthConfig config;
    config.audioDriver = "pulseaudio";
    config.onAudioNotice = [&](const std::string& text) { notices.push_back(text); };
    SystemMidiService service(BuiltinSynth::opener(config), std::make_unique<FakePortList>());
    test::RecordingMessageBox boxes;
    MIDI_OUT port(service, boxes);
    MIDI_CMD commands(port);
    port.OpenOutputPort(0);
    // These three commands send many messages, including all 32 from AllNotesOff. Only one notice
    // is allowed for all of them.
    commands.ProgramChange(0, 0, 29);
    commands.NoteOn(0, 64, 127);
    commands.AllNotesOff();

    // Every message is taken as ever: no box per message, only the one word.
    EXPECT_TRUE(port.isOpen());
    // The port stays open and takes every message without showing a box.
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0],
        AllOf(HasSubstr("no sound yet"), HasSubstr("PulseAudio or PipeWire sound server"),
            HasSubstr("as soon as")));
    port.CloseOutputPort();
}

TEST(NamedAudioSystem, ThatDoesNotStartIsNamedWithItsReasonAndLeavesThePortClosed)
{
    BuiltinSynthConfig config;
    config.audioDriver = "no-such-audio-system";
    std::vector<std::string> notices;
    config.onAudioNotice = [&](const std::string& text) { notices.push_back(text); };
    SystemMidiService service(BuiltinSynth::opener(config), std::make_unique<FakePortList>());
    test::RecordingMessageBox boxes;
    MIDI_OUT port(service, boxes);
    port.OpenOutputPort(0);

    EXPECT_FALSE(port.isOpen());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // An audio system that cannot start fails the open itself. The box names the system tried,
    // with its reason in parentheses.
    EXPECT_THAT(boxes.boxes[0].text,
        AllOf(HasSubstr("audio output could not be started"),
            HasSubstr("Tried no-such-audio-system (")));
    // This failure is shown only through the box, never through onAudioNotice.
    EXPECT_TRUE(notices.empty());
}

} // namespace
} // namespace fretlark
