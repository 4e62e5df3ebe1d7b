// SPDX-License-Identifier: GPL-3.0-or-later
// A SoundFont without a preset for the program chosen: FluidSynth plays
// another in its place, or nothing, and the user is told which, once.
#include "synth/BuiltinSynth.h"

#include "PitchAnalysis.h"
#include "ScratchFolder.h"
#include "TinySoundFont.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fretlark {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kDrumChannel = 9;

class MissingProgram : public test::ScratchFolder {
protected:
    void open(const std::string& soundFontBytes) { openFile(write("tiny.sf2", soundFontBytes)); }
    void openFile(const fs::path& file)
    {
        soundFont = file;
        BuiltinSynthConfig config;
        config.audioOutput = false;
        config.soundFontCandidates = { soundFont };
        config.onAudioNotice = [this](const std::string& text) { notices.push_back(text); };
        MidiStatus status;
        synth = BuiltinSynth::open(config, status);
        ASSERT_TRUE(synth) << status.detail;
    }

    // The level of a second of A4 on `channel` after choosing `program`.
    double playA4(int channel, int program)
    {
        synth->send(std::uint32_t(0xC0 | channel | (program << 8)));
        synth->send(std::uint32_t(0x007F4590 | channel));
        std::vector<float> left(static_cast<std::size_t>(synth->sampleRate())), right(left.size());
        synth->render(left, right);
        synth->send(std::uint32_t(0x00004590 | channel));
        return test::rms(left);
    }

    fs::path soundFont;
    std::unique_ptr<BuiltinSynth> synth;
    std::vector<std::string> notices;
};

struct MissingCase {
    const char* name;
    test::TinyPreset preset; // the tiny SoundFont's only one
    int channel, program;
    const char* notice; // what it says after the file's name; empty: nothing to tell
    bool sounds;
    bool readWhole = false; // by FluidSynth, our reader having turned it away
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingProgramCase : public MissingProgram,
                           public ::testing::WithParamInterface<MissingCase> { };

// The notice says truly what plays: the sound is there or not as it says.
TEST_P(MissingProgramCase, IsToldWithWhatPlaysInItsPlace)
{
    const MissingCase& c = GetParam();
    const std::string bytes = test::tinySf2(440.0, 69, c.preset);
    ASSERT_NO_FATAL_FAILURE(open(c.readWhole ? test::withoutVersion(bytes) : bytes));
    const double level = playA4(c.channel, c.program);
    if (c.sounds)
        EXPECT_GT(level, 0.01);
    else
        EXPECT_LT(level, 0.001);
    if (*c.notice == '\0') {
        EXPECT_THAT(notices, IsEmpty());
        return;
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "The SoundFont " + soundFont.string() + " has no " + c.notice);
}

INSTANTIATE_TEST_SUITE_P(TinySoundFont, MissingProgramCase,
    ::testing::Values(MissingCase { "ThereToPlay", { 0, 29 }, 0, 29, "", true },
        MissingCase { "InAnotherBankOnly", { 8, 29 }, 0, 29,
            "instrument for General MIDI program 30, \"Overdrive Guitar\"; nothing plays in its "
            "place.",
            false },
        MissingCase { "StoodInForByProgramOne", { 0, 0 }, 0, 29,
            "instrument for General MIDI program 30, \"Overdrive Guitar\"; its program 1 "
            "(\"Sine\") plays in its "
            "place.",
            true },
        MissingCase { "ADrumKit", { 0, 0 }, kDrumChannel, 25,
            "drum kit for program 26; nothing plays in its place.", false },
        MissingCase { "ADrumKitStoodInForByTheFirst", { 128, 0 }, kDrumChannel, 25,
            "drum kit for program 26; its drum kit 1 (\"Sine\") plays in its place.", true },
        MissingCase { "InASoundFontReadWhole", { 0, 0 }, 0, 29,
            "instrument for General MIDI program 30, \"Overdrive Guitar\"; its program 1 "
            "(\"Sine\") plays in its "
            "place.",
            true, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissingProgram, IsToldOncePerProgramHoweverOftenChosen)
{
    ASSERT_NO_FATAL_FAILURE(open(test::tinySf2(440.0, 69, { 8, 29 })));
    playA4(0, 29);
    playA4(1, 29);
    playA4(0, 29);
    EXPECT_EQ(notices.size(), 1u);
    playA4(0, 40);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_THAT(notices[1], HasSubstr("General MIDI program 41, \"Violin\";"));
}

// Debian's fluid-soundfont-gs: the GS standard's extra banks, without bank 0.
TEST_F(MissingProgram, IsToldOfARealSoundFontOfExtraBanksOnly)
{
    const fs::path gs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";
    std::error_code error;
    if (!fs::is_regular_file(gs, error))
        GTEST_SKIP() << "fluid-soundfont-gs is not installed";
    ASSERT_NO_FATAL_FAILURE(openFile(gs));
    EXPECT_LT(playA4(0, 29), 0.001);
    EXPECT_THAT(notices,
        ::testing::ElementsAre("The SoundFont " + gs.string()
            + " has no instrument for General MIDI program 30, \"Overdrive Guitar\"; nothing plays "
              "in its place."));
}

// Without a program change, a channel's first note chooses General MIDI's
// default for it, and that may be missing too.
TEST_F(MissingProgram, IsToldForTheDefaultProgramOnAChannelsFirstNote)
{
    ASSERT_NO_FATAL_FAILURE(open(test::tinySf2(440.0, 69, { 0, 29 })));
    synth->send(0x007F4590); // note-on A4 on channel 0
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(
        notices[0], HasSubstr("General MIDI program 1, \"Acoustic Grand Piano\"; nothing plays"));
}

} // namespace
} // namespace fretlark
