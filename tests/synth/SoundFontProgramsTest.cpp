// SPDX-License-Identifier: GPL-3.0-or-later
// Programs read one at a time from a SoundFont's lists instead of the whole
// file: they must sound exactly as FluidSynth plays them from the whole file,
// and a damaged file must be turned away by the reader, with the reason. A file
// the reader turns away goes to FluidSynth whole; only when FluidSynth cannot
// read it either does the open fail.
#include "synth/BuiltinSynth.h"
#include "synth/FluidHandles.h"
#include "synth/soundfont/FluidImageLoader.h"
#include "synth/soundfont/SoundFontIndex.h"

#include "PitchAnalysis.h"
#include "ScratchFolder.h"
#include "TinySoundFont.h"

#include <fluidsynth.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <unistd.h>

namespace fretlark {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path standardSoundFont()
{
    const auto found = findSoundFont(standardSoundFontPaths());
    return found.value_or(fs::path());
}

// The real SoundFonts the reader is held to: the system's General MIDI one,
// which every run needs, and, when their packages are installed, others made
// by other hands and tools.
struct RealSoundFont {
    const char* name;
    const char* path; // null: the system's General MIDI SoundFont
    const char* package;

    fs::path file() const
    {
        if (!path)
            return standardSoundFont();
        std::error_code error;
        return fs::is_regular_file(path, error) ? fs::path(path) : fs::path();
    }
    bool optional() const { return path != nullptr; }
};

void PrintTo(const RealSoundFont& f, std::ostream* out) { *out << f.name; }

const RealSoundFont kSystemGm { "SystemGM", nullptr, "fluid-soundfont-gm" };
const RealSoundFont kTimGm6mb { "TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "timgm6mb-soundfont" };
// Banks 1 to 8 and a drum kit of the GS standard, without bank 0's programs.
const RealSoundFont kFluidGs { "FluidR3GS", "/usr/share/sounds/sf2/FluidR3_GS.sf2",
    "fluid-soundfont-gs" };

struct Message {
    int status, data1, data2;
};

// FluidSynth as it plays a SoundFont loaded whole, with the built-in
// synthesizer's settings when it has no audio output.
class WholeFileSynth {
public:
    explicit WholeFileSynth(const fs::path& soundFont)
        : settings_(new_fluid_settings())
    {
        fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
        fluid_settings_setnum(settings_.get(), "synth.sample-rate", 48000);
        synth_.reset(new_fluid_synth(settings_.get())); // made with the settings above
        loaded_ = fluid_synth_sfload(synth_.get(), soundFont.c_str(), 0) != FLUID_FAILED;
    }
    bool loaded() const { return loaded_; }
    fluid_synth_t* get() const { return synth_.get(); }

    void send(const Message& m)
    {
        const int channel = m.status & 0x0F;
        switch (m.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_.get(), channel, m.data1);
            break;
        case 0x90:
            // A channel never given a program plays General MIDI's default.
            if (!fluid_synth_get_channel_preset(synth_.get(), channel))
                fluid_synth_program_change(synth_.get(), channel, 0);
            fluid_synth_noteon(synth_.get(), channel, m.data1, m.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_.get(), channel, m.data1, m.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_.get(), channel, m.data1);
            break;
        }
    }
    void render(std::vector<float>& left, std::vector<float>& right)
    {
        fluid_synth_write_float(
            synth_.get(), int(left.size()), left.data(), 0, 1, right.data(), 0, 1);
    }

private:
    FluidSettings settings_;
    FluidSynth synth_;
    bool loaded_ = false;
};

struct PlayCase {
    const char* name;
    std::vector<Message> setup; // then each note on for half a second, off for half a second
    int channel;
    std::vector<int> notes;
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

class ProgramsAsWhole : public ::testing::TestWithParam<std::tuple<RealSoundFont, PlayCase>> { };

// Sample for sample the same sound, across kinds of preset: global zones,
// modulators, stereo samples, layered instruments, other banks, drum kits,
// and FluidSynth's stand-ins for a bank or kit the SoundFont lacks.
TEST_P(ProgramsAsWhole, SoundSampleForSampleTheSame)
{
    const auto& [soundFont, playCase] = GetParam();
    const fs::path file = soundFont.file();
    if (file.empty() && soundFont.optional())
        GTEST_SKIP() << soundFont.package << " is not installed";
    ASSERT_FALSE(file.empty()) << "no General MIDI SoundFont installed";
    WholeFileSynth whole(file);
    ASSERT_TRUE(whole.loaded());
    BuiltinSynthConfig config;
    config.audioOutput = false;
    config.soundFontCandidates = { file };
    MidiStatus status;
    const auto synth = BuiltinSynth::open(config, status);
    ASSERT_TRUE(synth) << status.detail;
    ASSERT_EQ(synth->sampleRate(), 48000);

    const auto play = [&](const Message& m) {
        whole.send(m);
        synth->send(std::uint32_t(m.status | (m.data1 << 8) | (m.data2 << 16)));
    };
    std::vector<float> left(24000), right(24000), wholeLeft(24000), wholeRight(24000);
    double loudest = 0;
    const auto compareHalfSecond = [&](const std::string& when) {
        synth->render(left, right);
        whole.render(wholeLeft, wholeRight);
        loudest = std::max(loudest, test::rms(wholeLeft));
        for (std::size_t i = 0; i < left.size(); ++i)
            if (left[i] != wholeLeft[i] || right[i] != wholeRight[i]) {
                ADD_FAILURE() << when << ": frame " << i << " differs (" << left[i] << " against "
                              << wholeLeft[i] << ")";
                return false;
            }
        return true;
    };
    for (const Message& m : playCase.setup)
        play(m);
    for (const int note : playCase.notes) {
        const int channel = playCase.channel;
        play({ 0x90 | channel, note, 110 });
        if (!compareHalfSecond("note " + std::to_string(note) + " held"))
            break;
        play({ 0x80 | channel, note, 0 });
        if (!compareHalfSecond("note " + std::to_string(note) + " released"))
            break;
    }
    EXPECT_GT(loudest, 0.005) << "nothing sounded to compare";
}

const PlayCase kPlayCases[] = {
    { "PianoOnAChannelNeverGivenAProgram", {}, 1, { 36, 60, 96 } },
    { "OverdriveGuitar", { { 0xC0, 29, 0 } }, 0, { 40, 52, 64, 76 } },
    { "Violin", { { 0xC0, 40, 0 } }, 0, { 55, 81 } },
    { "Flute", { { 0xC2, 73, 0 } }, 2, { 72 } },
    { "AnotherBank", { { 0xB0, 0, 8 }, { 0xC0, 30, 0 } }, 0, { 52 } },
    { "ABankTheSoundFontLacks", { { 0xB0, 0, 5 }, { 0xC0, 29, 0 } }, 0, { 52 } },
    { "DrumKit", {}, 9, { 36, 38, 42, 49 } },
    { "AnotherDrumKit", { { 0xC9, 25, 0 } }, 9, { 36, 38 } },
    { "ADrumKitTheSoundFontLacks", { { 0xC9, 100, 0 } }, 9, { 38 } },
    { "ProgramChangedBetweenNotes", { { 0xC0, 0, 0 }, { 0xC0, 24, 0 } }, 0, { 60, 64 } },
};

INSTANTIATE_TEST_SUITE_P(GeneralMidiSoundFonts, ProgramsAsWhole,
    ::testing::Combine(::testing::Values(kSystemGm, kTimGm6mb), ::testing::ValuesIn(kPlayCases)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class ProgramImages : public ::testing::TestWithParam<RealSoundFont> { };

// Every preset of the whole file, by bank, number and name, is in the program
// of its number, and no other is.
TEST_P(ProgramImages, HoldEveryPresetOfTheirNumberAndNoOther)
{
    const fs::path file = GetParam().file();
    if (file.empty() && GetParam().optional())
        GTEST_SKIP() << GetParam().package << " is not installed";
    ASSERT_FALSE(file.empty()) << "no General MIDI SoundFont installed";
    using Preset = std::tuple<int, int, std::string>;
    const auto presetsOf = [](fluid_sfont_t* font) {
        std::set<Preset> presets;
        fluid_sfont_iteration_start(font);
        while (fluid_preset_t* preset = fluid_sfont_iteration_next(font))
            presets.emplace(fluid_preset_get_banknum(preset), fluid_preset_get_num(preset),
                fluid_preset_get_name(preset));
        return presets;
    };
    WholeFileSynth whole(file);
    ASSERT_TRUE(whole.loaded());
    const std::set<Preset> expected = presetsOf(fluid_synth_get_sfont(whole.get(), 0));

    std::string whyNot;
    const auto index = SoundFontIndex::read(file, whyNot);
    ASSERT_TRUE(index) << whyNot;
    const FluidSettings settings(new_fluid_settings());
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    std::vector<std::unique_ptr<RegisteredImage>> images; // outlive the synthesizer
    const FluidSynth synth(new_fluid_synth(settings.get()));
    fluid_synth_add_sfloader(synth.get(), newImageLoader(settings.get()));
    std::set<Preset> found;
    for (int program = 0; program < 128; ++program) {
        const auto image = index->program(program);
        if (!image)
            continue;
        images.push_back(std::make_unique<RegisteredImage>(image, "program"));
        const int id = fluid_synth_sfload(synth.get(), images.back()->name().c_str(), 0);
        ASSERT_NE(id, FLUID_FAILED) << "program " << program;
        for (const Preset& preset : presetsOf(fluid_synth_get_sfont_by_id(synth.get(), id))) {
            EXPECT_EQ(std::get<1>(preset), program) << std::get<2>(preset);
            found.insert(preset);
        }
    }
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(RealSoundFonts, ProgramImages,
    ::testing::Values(kSystemGm, kTimGm6mb, kFluidGs),
    [](const auto& info) { return std::string(info.param.name); });

// The whole image of a program of the tiny SoundFont, read as FluidSynth
// reads it.
std::string readWhole(const SoundFontImage& image)
{
    const int fd = ::open(image.file().c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes(image.size(), '\0');
    const bool read = fd >= 0 && image.read(fd, 0, bytes.data(), bytes.size());
    if (fd >= 0)
        ::close(fd);
    return read ? bytes : std::string();
}

class TinySoundFontIndex : public test::ScratchFolder { };

TEST_F(TinySoundFontIndex, AProgramKeepsTheSampleDataAndHeadersOfTheOriginal)
{
    const std::string original = test::tinySf2();
    const fs::path file = write("tiny.sf2", original);
    std::string whyNot;
    const auto index = SoundFontIndex::read(file, whyNot);
    ASSERT_TRUE(index) << whyNot;
    EXPECT_FALSE(index->program(1)) << "the tiny SoundFont has program 0 only";
    const auto image = index->program(0);
    ASSERT_TRUE(image);
    // Its one preset is all there is: the image is the file again.
    EXPECT_EQ(readWhole(*image), original);
    // Reads past the end fail rather than run over.
    char byte = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_FALSE(image->read(fd, image->size(), &byte, 1));
    EXPECT_FALSE(image->read(fd, image->size() - 1, &byte, 2));
    ::close(fd);
}

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// Where the body of a chunk of the tiny SoundFont begins.
std::size_t body(const std::string& file, const char* id) { return file.rfind(id) + 8; }

class DamagedSoundFont : public TinySoundFontIndex,
                         public ::testing::WithParamInterface<DamageCase> { };

TEST_P(DamagedSoundFont, IsTurnedAwayWithTheReason)
{
    std::string bytes = test::tinySf2();
    GetParam().damage(bytes);
    std::string whyNot;
    EXPECT_FALSE(SoundFontIndex::read(write("damaged.sf2", bytes), whyNot));
    EXPECT_THAT(whyNot, HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(TinySoundFont, DamagedSoundFont,
    ::testing::Values(
        DamageCase { "NotRiff", [](std::string& f) { f[0] = 'X'; }, "not a SoundFont" },
        DamageCase {
            "CutShort", [](std::string& f) { f.resize(f.size() - 10); }, "cut short or damaged" },
        DamageCase { "ListsOutOfPlace", [](std::string& f) { f[f.rfind("pdta")] = 'X'; },
            "not where a SoundFont keeps them" },
        DamageCase {
            "UnknownVersion", [](std::string& f) { f[body(f, "ifil")] = 7; }, "version 7" },
        DamageCase {
            "AMissingList", [](std::string& f) { f[f.rfind("imod")] = 'X'; }, "the imod list" },
        DamageCase { "AListOfPartRecords", [](std::string& f) { f[f.rfind("shdr") + 4] = 45; },
            "the shdr list" },
        DamageCase { "ZonesOutOfOrder", [](std::string& f) { f[body(f, "phdr") + 24] = 2; },
            "phdr: zones out of order" },
        DamageCase { "AnInstrumentThatIsNotThere",
            [](std::string& f) { f[body(f, "pgen") + 2] = 1; }, "pgen: a reference to nothing" },
        DamageCase { "ASampleThatIsNotThere", [](std::string& f) { f[body(f, "igen") + 6] = 3; },
            "igen: a reference to nothing" },
        DamageCase { "MoreZonesThanThereAre",
            [](std::string& f) { f[body(f, "inst") + 22 + 20] = 9; },
            "inst: more zones than there are" }),
    [](const auto& info) { return std::string(info.param.name); });

// Half a second of A4 on channel 0 after choosing `program`, then the note
// let go of and its release waited out.
std::vector<float> playA4(BuiltinSynth& synth, int program)
{
    synth.send(std::uint32_t(0xC0 | (program << 8)));
    synth.send(0x007F4590);
    std::vector<float> left(static_cast<std::size_t>(synth.sampleRate() / 2)), right(left.size());
    synth.render(left, right);
    synth.send(0x00004590);
    std::vector<float> after(left.size()), afterRight(left.size());
    synth.render(after, afterRight);
    return left;
}

double pitchOf(const std::vector<float>& sound, double sampleRate)
{
    return test::fundamentalFrequency(test::loudestWindow(sound, 4096), sampleRate);
}

std::unique_ptr<BuiltinSynth> openOffline(
    const fs::path& soundFont, MidiStatus& status, std::optional<int> readAhead = {})
{
    BuiltinSynthConfig config;
    config.audioOutput = false;
    config.soundFontCandidates = { soundFont };
    config.readAheadProgram = readAhead;
    return BuiltinSynth::open(config, status);
}

TEST_F(TinySoundFontIndex, AFileOnlyFluidSynthReadsIsReadWholeAndItsProgramsChosen)
{
    const fs::path file
        = write("unversioned.sf2", test::withoutVersion(test::tinySf2(440.0, 69, { 0, 29 })));
    std::string whyNot;
    ASSERT_FALSE(SoundFontIndex::read(file, whyNot));
    EXPECT_THAT(whyNot, HasSubstr("version"));

    MidiStatus status;
    ::testing::internal::CaptureStderr();
    const auto synth = openOffline(file, status, 29);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(synth) << status.detail;
    EXPECT_THAT(said,
        HasSubstr("fretlark-synth: " + file.string() + ": " + whyNot
            + "; loading it whole with FluidSynth's own reader\n"));

    const double rate = synth->sampleRate();
    EXPECT_NEAR(pitchOf(playA4(*synth, 29), rate), 440.0, 5.0);
    // Bank 0 has neither program 5 nor a program 0 to stand in for it.
    EXPECT_LT(test::rms(playA4(*synth, 5)), 0.001) << "the program change was not heard";
    EXPECT_NEAR(pitchOf(playA4(*synth, 29), rate), 440.0, 5.0) << "chosen again";
}

struct UnreadableCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* readerSays;
    const char* fluidSynthSays;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableSoundFont : public TinySoundFontIndex,
                            public ::testing::WithParamInterface<UnreadableCase> { };

TEST_P(UnreadableSoundFont, FailsTheOpenNamingTheFileAndBothReasons)
{
    std::string bytes = test::tinySf2();
    GetParam().damage(bytes);
    const fs::path file = write("unreadable.sf2", bytes);
    MidiStatus status;
    EXPECT_FALSE(openOffline(file, status));
    EXPECT_EQ(status.result, MidiResult::BadSoundFont);
    EXPECT_THAT(status.detail,
        ::testing::AllOf(HasSubstr(file.string()), HasSubstr(GetParam().readerSays),
            HasSubstr(std::string("FluidSynth: ") + GetParam().fluidSynthSays)));
}

INSTANTIATE_TEST_SUITE_P(TinySoundFont, UnreadableSoundFont,
    ::testing::Values(UnreadableCase { "NotRiff", [](std::string& f) { f[0] = 'X'; },
                          "not a SoundFont", "Not a RIFF file" },
        UnreadableCase { "NotASoundFont", [](std::string& f) { f[8] = 'X'; }, "not a SoundFont",
            "Not a SoundFont file" },
        UnreadableCase { "CutShort", [](std::string& f) { f.resize(f.size() - 10); }, "cut short",
            "SoundFont file size mismatch" },
        UnreadableCase { "AVersionBeforeTwo", [](std::string& f) { f[body(f, "ifil")] = 1; },
            "version 1", "Sound font version is 1.1" }),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever byte of the preset data is wrong, the index turns the file away with
// a reason or makes programs that read back whole: never a read out of bounds.
TEST_F(TinySoundFontIndex, AnyWrongByteOfThePresetDataIsHandled)
{
    const std::string original = test::tinySf2();
    const std::size_t presetData = original.rfind("pdta") + 4;
    for (std::size_t at = presetData; at < original.size(); ++at)
        for (const char value : { '\x00', '\x01', '\x35', '\xFF' }) {
            std::string bytes = original;
            if (bytes[at] == value)
                continue;
            bytes[at] = value;
            std::string whyNot;
            const auto index = SoundFontIndex::read(write("damaged.sf2", bytes), whyNot);
            if (!index) {
                EXPECT_FALSE(whyNot.empty()) << "byte " << at;
                continue;
            }
            for (const int program : { 0, 1, 53 }) {
                if (const auto image = index->program(program)) {
                    EXPECT_EQ(readWhole(*image).size(), image->size()) << "byte " << at;
                }
            }
        }
}

// The tiny SoundFont through the built-in synthesizer: its one program, and in
// place of any other (FluidSynth's stand-in for a missing program), at pitch.
TEST_F(TinySoundFontIndex, PlaysItsProgramAndStandsItInForOthers)
{
    BuiltinSynthConfig config;
    config.audioOutput = false;
    config.soundFontCandidates = { write("tiny.sf2", test::tinySf2(440.0, 69)) };
    MidiStatus status;
    const auto synth = BuiltinSynth::open(config, status);
    ASSERT_TRUE(synth) << status.detail;
    std::vector<float> left(static_cast<std::size_t>(synth->sampleRate() / 2)), right(left.size());
    for (const int program : { 0, 57 }) {
        synth->send(std::uint32_t(0xC0 | (program << 8)));
        synth->send(0x007F4590); // note-on A4 (69)
        synth->render(left, right);
        synth->send(0x00004590);
        EXPECT_NEAR(
            test::fundamentalFrequency(test::loudestWindow(left, 4096), synth->sampleRate()), 440.0,
            5.0)
            << "program " << program;
        synth->render(left, right);
    }
}

} // namespace
} // namespace fretlark
