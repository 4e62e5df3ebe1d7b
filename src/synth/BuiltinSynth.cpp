// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/BuiltinSynth.h"

#include "midi/InstrumentNames.h"
#include "midi/MidiErrorText.h"
#include "midi/ShortMessage.h"
#include "synth/FluidDriverOutput.h"
#include "synth/FluidHandles.h"
#include "synth/FluidLogCapture.h"
#include "synth/pulse/PulseAudioOutput.h"
#include "synth/soundfont/FluidImageLoader.h"
#include "synth/soundfont/SoundFontIndex.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace fretlark {

namespace {

// Without a sound server to ask, the rate nearly every sound card and server
// runs at.
constexpr unsigned kDefaultSampleRate = 48000;

std::string driverLabel(const std::string& driver)
{
    if (driver == "jack")
        return "JACK";
    if (driver == "alsa")
        return "ALSA";
    return driver;
}

void stepDone(const BuiltinSynthConfig& config, std::string_view step)
{
    if (config.stepDone)
        config.stepDone(step);
}

// Numbered from 1, as General MIDI lists them.
std::string numbered(int program) { return std::to_string(program + 1); }

// What the user is told of a program the SoundFont lacks. FluidSynth plays
// program 0 of bank 0 (of the drum bank, for a drum kit) in its place, here
// `standIn`, or, without that either, nothing.
std::string missingProgramText(
    const std::filesystem::path& soundFont, bool drums, int program, fluid_preset_t* standIn)
{
    std::string text = "The SoundFont " + soundFont.string() + " has no "
        + (drums ? "drum kit for program " + numbered(program)
                 : "instrument for General MIDI program " + numbered(program) + ", \""
                    + std::string(kInstrumentNames[std::size_t(program)]) + "\"")
        + "; ";
    if (!standIn)
        return text + "nothing plays in its place.";
    return text + "its " + (drums ? "drum kit " : "program ")
        + numbered(fluid_preset_get_num(standIn)) + " (\"" + fluid_preset_get_name(standIn)
        + "\") plays in its place.";
}

} // namespace

struct BuiltinSynth::Engine : AudioSource {
    // Declared in the order of creation, so that the synthesizer goes away
    // before its settings, and before the programs it may still read samples of.
    FluidSettings settings;
    std::unique_ptr<SoundFontIndex> soundFont;
    std::vector<std::unique_ptr<RegisteredImage>> programs;
    FluidSynth synth;
    // Without an index, the id of the SoundFont FluidSynth read whole.
    int wholeFile = FLUID_FAILED;
    std::filesystem::path file;
    // Told of each program the SoundFont lacks, once, on the thread that chose it.
    AudioNoticeHandler notices;

    // Programs are read from the SoundFont as they are first chosen, each with
    // the presets of every bank that bear its number. Program 0 comes with the
    // first: it is the piano and drum kit FluidSynth puts in place of a program
    // the SoundFont lacks. A SoundFont read whole has them all already.
    void selectProgram(int channel, int program)
    {
        std::string missing;
        {
            const std::lock_guard lock(programsMutex);
            loadProgram(0);
            loadProgram(program);
            fluid_synth_program_change(synth.get(), channel, program);
            if (readAhead && readAhead->program == program) {
                // Chosen now: the channel holds its samples from here on.
                fluid_synth_unpin_preset(synth.get(), readAhead->soundFontId, 0, program);
                readAhead.reset();
            }
            missing = missingNotice(channel, program);
        }
        if (!missing.empty() && notices)
            notices(missing);
    }

    // Reads the samples of bank 0's `program` now, before any channel plays it.
    void readAheadProgram(int program)
    {
        const std::lock_guard lock(programsMutex);
        loadProgram(0);
        const int soundFontId = loadProgram(program);
        if (soundFontId != FLUID_FAILED
            && fluid_synth_pin_preset(synth.get(), soundFontId, 0, program) == FLUID_OK)
            readAhead = ReadAhead { soundFontId, program };
    }

    // A channel that has had no program change plays the program General MIDI
    // gives it from the start (piano; drums on the tenth channel), as a
    // hardware synthesizer would; its samples are read now, on its first note.
    void selectDefaultProgramIfNone(int channel)
    {
        if (fluid_synth_get_channel_preset(synth.get(), channel))
            return;
        int soundFontId = 0;
        int bank = 0;
        int program = 0;
        if (fluid_synth_get_program(synth.get(), channel, &soundFontId, &bank, &program)
            == FLUID_OK)
            selectProgram(channel, program);
    }

    void renderInterleaved(float* samples, int frames) override
    {
        fluid_synth_write_float(synth.get(), frames, samples, 0, 2, samples, 1, 2);
    }
    bool sounding() override { return fluid_synth_get_active_voice_count(synth.get()) > 0; }

private:
    // The id of the SoundFont FluidSynth made of the program, or FLUID_FAILED.
    // Tried once each: a program the SoundFont lacks is not looked for again.
    int loadProgram(int program)
    {
        if (!soundFont)
            return wholeFile;
        if (program < 0 || program >= int(soundFontIds.size()))
            return FLUID_FAILED;
        auto& id = soundFontIds[std::size_t(program)];
        if (id)
            return *id;
        id = FLUID_FAILED;
        const auto image = soundFont->program(program);
        if (!image)
            return FLUID_FAILED;
        auto registered = std::make_unique<RegisteredImage>(
            image, soundFont->file().string() + " (program " + std::to_string(program) + ")");
        // A failure is FluidSynth's to report; the program then stays silent.
        id = fluid_synth_sfload(synth.get(), registered->name().c_str(), 0);
        if (*id != FLUID_FAILED)
            programs.push_back(std::move(registered));
        return *id;
    }

    // The notice for a program FluidSynth found no preset of, just chosen on
    // `channel`; empty when it has one, or the user was told already.
    std::string missingNotice(int channel, int program)
    {
        fluid_preset_t* preset = fluid_synth_get_channel_preset(synth.get(), channel);
        if (preset && fluid_preset_get_num(preset) == program)
            return {};
        int soundFontId = 0, bank = 0, chosen = 0;
        fluid_synth_get_program(synth.get(), channel, &soundFontId, &bank, &chosen);
        const bool drums = bank >= kDrumBank;
        if (!toldMissing.insert({ drums, program }).second)
            return {};
        return missingProgramText(file, drums, program, preset);
    }

    static constexpr int kDrumBank = 128;
    struct ReadAhead {
        int soundFontId, program;
    };
    std::mutex programsMutex;
    std::array<std::optional<int>, 128> soundFontIds;
    std::optional<ReadAhead> readAhead;
    std::set<std::pair<bool, int>> toldMissing; // drum kit or not, program
};

BuiltinSynth::BuiltinSynth(std::shared_ptr<Engine> engine, std::unique_ptr<AudioOutput> output)
    : engine_(std::move(engine))
    , output_(std::move(output))
{
}

BuiltinSynth::~BuiltinSynth() = default;

const std::filesystem::path& BuiltinSynth::soundFont() const { return engine_->file; }

std::unique_ptr<BuiltinSynth> BuiltinSynth::open(
    const BuiltinSynthConfig& config, MidiStatus& status)
{
    const auto candidates = config.soundFontsToTry();
    const auto soundFont = findSoundFont(candidates);
    if (!soundFont) {
        status = MidiStatus::failure(MidiResult::NoSoundFont,
            "Looked for: " + joined(candidates, ", ")
                + ". On Debian the package fluid-soundfont-gm provides one.");
        return nullptr;
    }

    // The sound server is asked first: its sink's rate becomes the
    // synthesizer's, so that the server has nothing to resample.
    const bool serverWanted
        = config.audioOutput && (config.audioDriver.empty() || config.audioDriver == "pulseaudio");
    std::vector<std::string> tried;
    std::unique_ptr<PulseAudioOutput> server;
    if (serverWanted) {
        std::string whyNot;
        server = PulseAudioOutput::connect(config.pulseAudio, config.onAudioNotice, whyNot);
        if (!server)
            tried.push_back(withReason("PulseAudio", whyNot));
        else if (!server->reached())
            tried.push_back(
                withReason("the PulseAudio or PipeWire sound server", server->problem()));
    }

    stepDone(config, "sound server");
    FluidLogCapture log;
    auto engine = std::make_shared<Engine>();
    engine->file = *soundFont;
    engine->notices = config.onAudioNotice;
    engine->settings.reset(new_fluid_settings());
    fluid_settings_t* settings = engine->settings.get();
    // Reads only the samples of the programs selected instead of the whole
    // SoundFont; with no program chosen at load (below), that is the chosen
    // instrument alone.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    const unsigned serverRate = server && server->reached() ? server->sinkRate() : 0;
    const unsigned rate = serverRate > 0 ? serverRate : kDefaultSampleRate;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);

    engine->synth.reset(new_fluid_synth(settings));
    if (!engine->synth) {
        status = MidiStatus::failure(MidiResult::AudioFailed,
            withReason("The synthesizer could not be created", log.firstError()) + ".");
        return nullptr;
    }
    stepDone(config, "synthesizer");
    const auto badSoundFont = [&](const std::string& reason) {
        status = MidiStatus::failure(
            MidiResult::BadSoundFont, withReason("File: " + soundFont->string(), reason) + ".");
        return nullptr;
    };
    // Only the SoundFont's lists are read now, and checked; each program is
    // read when first chosen (above), its samples with it.
    std::string whyNot;
    engine->soundFont = SoundFontIndex::read(*soundFont, whyNot);
    if (engine->soundFont) {
        fluid_sfloader_t* loader = newImageLoader(settings);
        if (!loader)
            return badSoundFont(log.firstError());
        fluid_synth_add_sfloader(engine->synth.get(), loader);
    } else {
        // Our reader is stricter than FluidSynth's, which may yet play the
        // file: it gets all of it. Our image loader stays out, though it would
        // only decline the path: its complaint would come first in the log.
        std::fprintf(stderr,
            "fretlark-synth: %s: %s; loading it whole with FluidSynth's own reader\n",
            soundFont->c_str(), whyNot.c_str());
        engine->wholeFile = fluid_synth_sfload(engine->synth.get(), soundFont->c_str(), 0);
        // Both reasons: FluidSynth's first error may be its DLS reader's, which
        // tries the file after its SoundFont reader gave up with a warning.
        if (engine->wholeFile == FLUID_FAILED)
            return badSoundFont(
                log.firstError().empty() ? whyNot : whyNot + "; FluidSynth: " + log.firstError());
    }
    if (config.readAheadProgram)
        engine->readAheadProgram(*config.readAheadProgram);
    stepDone(config, "SoundFont");

    std::unique_ptr<AudioOutput> output;
    if (config.audioOutput) {
        output = startOutput(config, std::move(server), engine, rate, tried);
        if (!output) {
            status = MidiStatus::failure(
                MidiResult::AudioFailed, "Tried " + joined(tried, "; ") + ".");
            return nullptr;
        }
        stepDone(config, "audio output");
    }

    status = {};
    return std::unique_ptr<BuiltinSynth>(new BuiltinSynth(std::move(engine), std::move(output)));
}

std::unique_ptr<AudioOutput> BuiltinSynth::startOutput(const BuiltinSynthConfig& config,
    std::unique_ptr<PulseAudioOutput> server, const std::shared_ptr<Engine>& engine, unsigned rate,
    std::vector<std::string>& tried)
{
    if (server && server->reached()) {
        server->start(*engine, rate);
        return server;
    }

    std::vector<std::string> drivers;
    if (config.audioDriver.empty()) {
        // JACK only when the user runs it: FluidSynth's JACK driver would
        // otherwise have libjack start a JACK server of its own.
        setenv("JACK_NO_START_SERVER", "1", 0);
        drivers = { "jack", "alsa" };
    } else if (config.audioDriver != "pulseaudio") {
        drivers = { config.audioDriver };
    }
    fluid_settings_t* settings = engine->settings.get();
    fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
    for (const auto& driver : drivers) {
        fluid_settings_setstr(settings, "audio.driver", driver.c_str());
        std::string whyNot;
        if (auto output = FluidDriverOutput::start(engine, settings, engine->synth.get(), whyNot))
            return output;
        tried.push_back(withReason(driverLabel(driver), whyNot));
    }
    if (!server)
        return nullptr;

    // The synthesizer is there; only its sound waits for a sound server.
    if (config.onAudioNotice)
        config.onAudioNotice("The built-in synthesizer has no sound yet: no audio system could "
                             "play it. Tried "
            + joined(tried, "; ")
            + ". Its sound starts by itself as soon as a PulseAudio or PipeWire sound server "
              "appears.");
    server->start(*engine, rate);
    return server;
}

std::function<std::unique_ptr<OutputDevice>(MidiStatus& status)> BuiltinSynth::opener(
    BuiltinSynthConfig config)
{
    return [config = std::move(config)](MidiStatus& status) -> std::unique_ptr<OutputDevice> {
        return open(config, status);
    };
}

MidiStatus BuiltinSynth::send(std::uint32_t message)
{
    // FluidSynth's own refusals (a note-off for a note that no longer sounds, a
    // program the SoundFont lacks) are not failures of the device: a hardware
    // synthesizer takes such messages silently too.
    fluid_synth_t* synth = engine_->synth.get();
    const ShortMessage m = ShortMessage::unpack(message);
    const int channel = m.channel();
    switch (m.kind()) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, m.data1);
        break;
    case 0x90: // velocity 0 is a note-off, which FluidSynth knows
        if (m.data2 != 0)
            engine_->selectDefaultProgramIfNone(channel);
        fluid_synth_noteon(synth, channel, m.data1, m.data2);
        // Only a note needs a paused output to play again.
        if (m.data2 > 0 && output_)
            output_->wake();
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, m.data1, m.data2);
        break;
    case 0xB0: // includes All Sound Off (120) and All Notes Off (123)
        fluid_synth_cc(synth, channel, m.data1, m.data2);
        break;
    case 0xC0:
        engine_->selectProgram(channel, m.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, m.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, m.data1 | (m.data2 << 7));
        break;
    default: // system messages mean nothing to a synthesizer
        break;
    }
    return {};
}

void BuiltinSynth::render(std::span<float> left, std::span<float> right)
{
    assert(!output_ && left.size() == right.size());
    fluid_synth_write_float(
        engine_->synth.get(), static_cast<int>(left.size()), left.data(), 0, 1, right.data(), 0, 1);
}

double BuiltinSynth::sampleRate() const
{
    double rate = 0;
    fluid_settings_getnum(engine_->settings.get(), "synth.sample-rate", &rate);
    return rate;
}

} // namespace fretlark
