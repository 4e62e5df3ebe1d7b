#include "midi/BuiltinSynth.h"

#include "midi/FluidLogCapture.h"
#include "midi/ShortMessage.h"

#include <fluidsynth.h>

#include <cassert>

namespace fretlark {

namespace {

// About 9 ms of buffering at 44.1 kHz, where FluidSynth's own default is 23 ms
// on Linux and 93 ms on Windows: a hovered key must sound at once. Smaller
// periods cost more wake-ups of the audio thread while nothing plays.
constexpr int kPeriodFrames = 128;
constexpr int kPeriods = 3;

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct DriverDeleter {
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};

std::string joinPaths(const std::vector<std::filesystem::path>& paths)
{
    std::string joined;
    for (const auto& path : paths) {
        if (!joined.empty())
            joined += ", ";
        joined += path.string();
    }
    return joined;
}

std::string withReason(std::string subject, const std::string& reason)
{
    if (!reason.empty())
        subject += " (" + reason + ")";
    return subject + ".";
}

// A channel that has had no program change plays the program General MIDI
// gives it from the start (piano; drums on the tenth channel), as a hardware
// synthesizer would; its samples are read now, on its first note.
void selectDefaultProgramIfNone(fluid_synth_t* synth, int channel)
{
    if (fluid_synth_get_channel_preset(synth, channel))
        return;
    int soundFontId = 0;
    int bank = 0;
    int program = 0;
    if (fluid_synth_get_program(synth, channel, &soundFontId, &bank, &program) == FLUID_OK)
        fluid_synth_program_change(synth, channel, program);
}

void stepDone(const BuiltinSynthConfig& config, std::string_view step)
{
    if (config.stepDone)
        config.stepDone(step);
}

} // namespace

struct BuiltinSynth::Engine {
    // Declared in the order of creation, so that the audio thread stops before
    // the synthesizer it plays goes away, and that before its settings.
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
};

BuiltinSynth::BuiltinSynth(std::unique_ptr<Engine> engine, std::filesystem::path soundFont)
    : engine_(std::move(engine))
    , soundFont_(std::move(soundFont))
{
}

BuiltinSynth::~BuiltinSynth() = default;

std::unique_ptr<BuiltinSynth> BuiltinSynth::open(
    const BuiltinSynthConfig& config, MidiStatus& status)
{
    const auto soundFont = findSoundFont(config.soundFontCandidates);
    if (!soundFont) {
        status = MidiStatus::failure(MidiResult::NoSoundFont,
            "Looked for: " + joinPaths(config.soundFontCandidates)
                + ". On Debian the package fluid-soundfont-gm provides one.");
        return nullptr;
    }

    FluidLogCapture log;
    auto engine = std::make_unique<Engine>();
    engine->settings.reset(new_fluid_settings());
    fluid_settings_t* settings = engine->settings.get();
    // Reads only the samples of the programs selected instead of the whole
    // SoundFont; with no program chosen at load (below), that is the chosen
    // instrument alone.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "audio.period-size", kPeriodFrames);
    fluid_settings_setint(settings, "audio.periods", kPeriods);
    if (!config.audioDriver.empty())
        fluid_settings_setstr(settings, "audio.driver", config.audioDriver.c_str());

    engine->synth.reset(new_fluid_synth(settings));
    if (!engine->synth) {
        status = MidiStatus::failure(MidiResult::AudioFailed,
            withReason("The synthesizer could not be created", log.firstError()));
        return nullptr;
    }
    stepDone(config, "synthesizer");
    // No program is selected on the channels yet: selecting General MIDI's
    // defaults (piano on fifteen channels, drums on the tenth) would read their
    // samples, tens of megabytes, for channels that may never play.
    // A channel's program is selected when it first plays instead.
    constexpr int kSelectNoPrograms = 0;
    if (fluid_synth_sfload(engine->synth.get(), soundFont->c_str(), kSelectNoPrograms)
        == FLUID_FAILED) {
        status = MidiStatus::failure(
            MidiResult::BadSoundFont, withReason("File: " + soundFont->string(), log.firstError()));
        return nullptr;
    }
    stepDone(config, "SoundFont");

    if (config.audioOutput) {
        engine->driver.reset(new_fluid_audio_driver(settings, engine->synth.get()));
        if (!engine->driver) {
            char* driverName = nullptr;
            fluid_settings_dupstr(settings, "audio.driver", &driverName);
            const std::string audioSystem = driverName ? driverName : "unknown";
            fluid_free(driverName);
            status = MidiStatus::failure(MidiResult::AudioFailed,
                withReason("Audio system: " + audioSystem, log.firstError()));
            return nullptr;
        }
        stepDone(config, "audio output");
    }

    status = {};
    return std::unique_ptr<BuiltinSynth>(new BuiltinSynth(std::move(engine), *soundFont));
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
            selectDefaultProgramIfNone(synth, channel);
        fluid_synth_noteon(synth, channel, m.data1, m.data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, m.data1, m.data2);
        break;
    case 0xB0: // includes All Sound Off (120) and All Notes Off (123)
        fluid_synth_cc(synth, channel, m.data1, m.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, m.data1);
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
    assert(!engine_->driver && left.size() == right.size());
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
