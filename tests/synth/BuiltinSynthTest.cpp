// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synthesizer for real: FluidSynth with the system's General MIDI
// SoundFont, stepped by hand instead of played to a sound card, and judged as a
// listener would judge it.
#include "synth/BuiltinSynth.h"
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"
#include "midi/MidiErrorText.h"

#include "OfflineSynthService.h"
#include "PitchAnalysis.h"
#include "RecordingMessageBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fretlark {
namespace {

using test::fundamentalFrequency;
using test::noteFrequency;
using test::rms;

constexpr int kOverdriveGuitar = 29;
// Quieter than this (-60 dBFS) counts as silence; a sounding note at full
// velocity is some 30 dB above it.
constexpr double kSilence = 0.001;
constexpr double kSounding = 0.01;

class BuiltinSynthSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuiltinSynthConfig config;
        config.audioOutput = false;
        MidiStatus status;
        synth = BuiltinSynth::open(config, status);
        ASSERT_TRUE(synth) << midiErrorText(status.result, status.detail);
        service = std::make_unique<test::OfflineSynthService>(*synth);
        port = std::make_unique<MIDI_OUT>(*service, boxes);
        commands = std::make_unique<MIDI_CMD>(*port);
        port->OpenOutputPort(0);
    }
    void TearDown() override { EXPECT_TRUE(boxes.boxes.empty()); }

    // The next `ms` milliseconds of sound, left and right mixed.
    std::vector<float> listen(int ms)
    {
        const auto frames = static_cast<std::size_t>(synth->sampleRate() * ms / 1000);
        std::vector<float> left(frames), right(frames), mono(frames);
        synth->render(left, right);
        for (std::size_t i = 0; i < frames; ++i)
            mono[i] = 0.5f * (left[i] + right[i]);
        return mono;
    }
    std::span<const float> lastMs(const std::vector<float>& sound, int ms)
    {
        const auto frames = static_cast<std::size_t>(synth->sampleRate() * ms / 1000);
        return std::span<const float>(sound).last(frames);
    }

    std::unique_ptr<BuiltinSynth> synth;
    std::unique_ptr<test::OfflineSynthService> service;
    test::RecordingMessageBox boxes;
    std::unique_ptr<MIDI_OUT> port;
    std::unique_ptr<MIDI_CMD> commands;
};

TEST_F(BuiltinSynthSound, IsSilentBeforeAnyNote) { EXPECT_LT(rms(listen(200)), kSilence); }

// The open low E string, the E the program starts its demonstrations on, and
// the top of the fretboard (high E string, twelfth fret).
class NoteAtPitch : public BuiltinSynthSound, public ::testing::WithParamInterface<int> { };

TEST_P(NoteAtPitch, SoundsAtTheNotesFundamental)
{
    const int note = GetParam();
    commands->ProgramChange(0, 0, kOverdriveGuitar);
    commands->NoteOn(0, note, 127);
    // Past the attack, while the note holds.
    const auto sound = listen(600);
    const auto held = lastMs(sound, 400);
    EXPECT_GT(rms(held), kSounding);
    EXPECT_NEAR(fundamentalFrequency(held, synth->sampleRate()), noteFrequency(note),
        noteFrequency(note) * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteAtPitch, ::testing::Values(40, 64, 76));

struct EndingCase {
    const char* name;
    std::function<void(MIDI_CMD&)> after; // sent once the note has sounded a while
    bool silentSoon;
};

class NoteEnding : public BuiltinSynthSound, public ::testing::WithParamInterface<EndingCase> { };

TEST_P(NoteEnding, IsSilentWithinAShortReleaseOnlyWhenEnded)
{
    commands->ProgramChange(0, 0, kOverdriveGuitar);
    commands->NoteOn(0, 64, 127);
    listen(500);
    GetParam().after(*commands);
    // 300 ms covers the guitar's release and the reverberation after it.
    const auto after = listen(400);
    const double level = rms(lastMs(after, 100));
    if (GetParam().silentSoon)
        EXPECT_LT(level, kSilence);
    else
        EXPECT_GT(level, kSounding);
}

INSTANTIATE_TEST_SUITE_P(Endings, NoteEnding,
    ::testing::Values(EndingCase { "NothingSent", [](MIDI_CMD&) {}, false },
        EndingCase { "AllNotesOff", [](MIDI_CMD& c) { c.AllNotesOff(); }, true },
        EndingCase { "NoteOnWithVelocityZero", [](MIDI_CMD& c) { c.NoteOff(0, 64); }, true },
        EndingCase { "OtherNoteOff", [](MIDI_CMD& c) { c.NoteOff(0, 65); }, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes this process has read from files so far. A program's samples are read
// from the SoundFont when a channel first uses it, so this tells which were.
long long bytesRead()
{
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

// Far less than the samples of any General MIDI program, far more than a
// directory entry.
constexpr long long kSomeSamples = 64 * 1024;

class SampleLoading : public BuiltinSynthSound {
protected:
    long long readDuring(const std::function<void()>& action)
    {
        const long long before = bytesRead();
        action();
        return bytesRead() - before;
    }
};

// Only the programs that play are read into memory: the one chosen on a
// channel, once, however often it is chosen again.
TEST_F(SampleLoading, AProgramIsReadWhenChosenAndOnlyOnce)
{
    ASSERT_GE(bytesRead(), 0) << "no /proc/self/io";
    EXPECT_GT(readDuring([&] { commands->ProgramChange(0, 0, kOverdriveGuitar); }), kSomeSamples);
    EXPECT_LT(readDuring([&] { commands->ProgramChange(0, 0, kOverdriveGuitar); }), kSomeSamples);
    commands->NoteOn(0, 64, 127);
    EXPECT_GT(rms(listen(300)), kSounding);
}

// The program its owner will choose at once can be read with the open instead:
// choosing it then reads nothing more.
TEST(ReadAhead, TheProgramReadWithTheOpenCostsNothingWhenChosen)
{
    BuiltinSynthConfig config;
    config.audioOutput = false;
    config.readAheadProgram = kOverdriveGuitar;
    MidiStatus status;
    const auto synth = BuiltinSynth::open(config, status);
    ASSERT_TRUE(synth) << status.detail;

    const long long opened = bytesRead();
    synth->send(0x000000B0); // bank 0 on channel 0
    synth->send(std::uint32_t(0xC0 | (kOverdriveGuitar << 8)));
    EXPECT_LT(bytesRead() - opened, kSomeSamples);
    synth->send(0x007F4090); // E4
    std::vector<float> left(static_cast<std::size_t>(synth->sampleRate() * 0.3)),
        right(left.size());
    synth->render(left, right);
    EXPECT_GT(rms(left), kSounding);
}

// A channel never given a program plays General MIDI's default for it, read
// on its first note rather than at the open: the piano on a melodic channel,
// the drum kit on the tenth.
TEST_F(SampleLoading, AChannelWithoutAProgramPlaysItsDefaultReadOnItsFirstNote)
{
    struct Case {
        const char* name;
        int channel, note;
    };
    const Case cases[] = { { "piano", 1, 60 }, { "drum kit", 9, 38 } };
    for (const Case& c : cases) {
        EXPECT_GT(readDuring([&] { commands->NoteOn(c.channel, c.note, 127); }), kSomeSamples)
            << c.name << " was read before its first note";
        EXPECT_GT(rms(listen(300)), kSounding) << c.name;
        commands->AllNotesOff();
        listen(1000);
    }
}

TEST(BuiltinSynthOpen, UsesTheFirstSoundFontThatExists)
{
    BuiltinSynthConfig config;
    config.audioOutput = false;
    const auto standard = findSoundFont(standardSoundFontPaths());
    ASSERT_TRUE(standard) << "no General MIDI SoundFont installed";
    config.soundFontCandidates = { "/nonexistent/first.sf2", *standard };
    MidiStatus status;
    const auto synth = BuiltinSynth::open(config, status);
    ASSERT_TRUE(synth) << status.detail;
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(synth->soundFont(), *standard);
}

} // namespace
} // namespace fretlark
