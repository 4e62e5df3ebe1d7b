// SPDX-License-Identifier: GPL-3.0-or-later
// Which SoundFont the built-in synthesizer loads: the order it looks in, with
// real files in a temporary folder, and a compressed .sf3 played for real.
#include "NoPorts.h"
#include "PitchAnalysis.h"
#include "RecordingMessageBox.h"
#include "ScratchFolder.h"
#include "TinySoundFont.h"
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"
#include "midi/service/MidiPortList.h"
#include "midi/service/SystemMidiService.h"
#include "synth/BuiltinSynth.h"
#include "synth/SoundFontSearch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace fretlark {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Gives the index of `path` in `order`, or order.size() when it is absent, so checking against the
// size tells whether the path is present.
std::size_t positionOf(const std::vector<fs::path>& order, const fs::path& path)
{
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), path) - order.begin());
}

TEST(SoundFontSearchOrder, TheUsersFileThenTheDefaultLinksThenTheUsualPlaces)
{
    // The user's file must come first and appear only once.
    const fs::path mine = "/home/someone/GeneralUser.sf3";
    const auto order = soundFontSearchOrder(mine);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), mine);
    EXPECT_EQ(std::count(order.begin(), order.end(), mine), 1);

    // Both default links must be in the list, and each standard place must come after the later of
    // the two.
    const auto linkSf2 = positionOf(order, "/usr/share/sounds/sf2/default-GM.sf2");
    const auto linkSf3 = positionOf(order, "/usr/share/sounds/sf3/default-GM.sf3");
    ASSERT_LT(linkSf2, order.size());
    ASSERT_LT(linkSf3, order.size());
    for (const fs::path& usual : standardSoundFontPaths()) {
        const auto at = positionOf(order, usual);
        EXPECT_LT(at, order.size()) << usual;
        EXPECT_GT(at, std::max(linkSf2, linkSf3)) << usual << " comes after the default links";
    }
    // No path may appear twice anywhere in the order.
    for (const fs::path& path : order)
        EXPECT_EQ(std::count(order.begin(), order.end(), path), 1) << path;

    // With no argument, the user's path is not put first.
    EXPECT_NE(soundFontSearchOrder().front(), mine) << "no user choice, none put first";
}

class SoundFontChoice : public test::ScratchFolder {
protected:
    // Opens device 0 as the program does when the user names `chosen`; the
    // boxes shown on the way.
    std::vector<test::RecordingMessageBox::Box> openChoosing(const fs::path& chosen, bool* opened)
    {
        // With no audio output, opening needs no sound device. The candidates are the search order
        // with `chosen` at its head.
        BuiltinSynthConfig config;
        config.audioOutput = false;
        config.soundFontCandidates = soundFontSearchOrder(chosen);
        SystemMidiService service(BuiltinSynth::opener(config), std::make_unique<NoPorts>());
        test::RecordingMessageBox boxes;
        MIDI_OUT port(service, boxes);
        // Opening device 0 runs the synth opener, and any failure shows up as a message box that
        // `boxes` records.
        port.OpenOutputPort(0);
        *opened = port.isOpen();
        return boxes.boxes;
    }
};

TEST_F(SoundFontChoice, AnUnreadableChoiceIsReportedNotSwappedForAnother)
{
    // The system's own SoundFonts are there; the user asked for this one.
    const fs::path broken = write("broken.sf2", std::string(4096, '\x5A'));
    // This starts true so that the check below shows openChoosing set it to false.
    bool opened = true;
    const auto boxes = openChoosing(broken, &opened);
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(
        boxes[0].text, AllOf(HasSubstr("SoundFont could not be read"), HasSubstr(broken.string())));
}

TEST_F(SoundFontChoice, NoneThereNamesEveryPlaceTried)
{
    BuiltinSynthConfig config;
    config.audioOutput = false;
    // None of these three files in the scratch folder is ever written, so every candidate is
    // missing and the single box must name each one.
    config.soundFontCandidates
        = { dir / "mine.sf3", dir / "default-GM.sf2", dir / "default-GM.sf3" };
    SystemMidiService service(BuiltinSynth::opener(config), std::make_unique<NoPorts>());
    test::RecordingMessageBox boxes;
    MIDI_OUT(service, boxes).OpenOutputPort(0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    for (const auto& tried : *config.soundFontCandidates)
        EXPECT_THAT(boxes.boxes[0].text, HasSubstr(tried.string()));
}

TEST_F(SoundFontChoice, ACompressedSf3LoadsAndPlaysItsSample)
{
    // The generated sf3 holds a 440 Hz sample rooted at note 69, so note 69 plays it at its own
    // pitch.
    const fs::path sf3 = write("tiny.sf3", test::tinySf3(440.0, 69));
    BuiltinSynthConfig config;
    config.audioOutput = false;
    config.soundFontCandidates = soundFontSearchOrder(sf3);
    MidiStatus status;
    const auto synth = BuiltinSynth::open(config, status);
    ASSERT_TRUE(synth) << status.detail;
    EXPECT_EQ(synth->soundFont(), sf3);

    // A short message packs the status into the low byte, then data1, then data2. For example,
    // 0x007F4590 is 0x90 (note-on, channel 0), key 0x45 = 69, velocity 0x7F = 127.
    synth->send(0x000000C0); // program 0 on channel 0
    synth->send(0x007F4590); // note-on A4 (69)
    // Half a second of frames at the synth's own rate.
    std::vector<float> left(static_cast<std::size_t>(synth->sampleRate() / 2)), right(left.size());
    synth->render(left, right);
    EXPECT_GT(test::rms(left), 0.01);
    // The loudest 4096-sample stretch keeps near-silent parts out of the pitch estimate.
    const auto window = test::loudestWindow(left, 4096);
    EXPECT_NEAR(test::fundamentalFrequency(window, synth->sampleRate()), 440.0, 5.0);

    // One semitone up plays the same sample a semitone higher.
    synth->send(0x00004590);
    synth->send(0x007F4690);
    // Rendering into the same buffers overwrites the first note's samples.
    synth->render(left, right);
    EXPECT_NEAR(test::fundamentalFrequency(test::loudestWindow(left, 4096), synth->sampleRate()),
        test::noteFrequency(70), 5.0);
}

} // namespace
} // namespace fretlark
