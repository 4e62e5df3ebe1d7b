// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/OutputDevice.h"
#include "synth/AudioOutput.h"
#include "synth/SoundFontSearch.h"
#include "synth/pulse/PulseAudioOptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fretlark {

class PulseAudioOutput;

struct BuiltinSynthConfig {
    // The first of these that exists is loaded; no other is tried after it.
    // Unset: soundFontSearchOrder(), worked out when the synthesizer opens:
    // it asks FluidSynth for its default, which takes a settings object of
    // its own, better made on the thread that opens it than at start-up.
    std::optional<std::vector<std::filesystem::path>> soundFontCandidates;
    std::vector<std::filesystem::path> soundFontsToTry() const
    {
        return soundFontCandidates ? *soundFontCandidates : soundFontSearchOrder();
    }
    // The audio system to play through: "pulseaudio" (the sound server of
    // PulseAudio or PipeWire, through its own protocol), or one of FluidSynth's
    // drivers by its name ("jack", "alsa"...). Empty chooses: the sound server
    // when one answers, else JACK when it runs, else ALSA; when none plays, the
    // synthesizer still opens and waits for a sound server to appear.
    std::string audioDriver;
    // Without audio output nothing plays the synthesizer: its owner steps it by
    // hand with render().
    bool audioOutput = true;
    // A program (bank 0) whose samples are read at the open, because its owner
    // chooses it at once: that choice then costs nothing on its own thread.
    std::optional<int> readAheadProgram;
    // Told, on the opening thread, as each step of the open ends ("synthesizer",
    // "SoundFont", "audio output"); the start-up benchmark times them.
    std::function<void(std::string_view step)> stepDone;
    PulseAudioOptions pulseAudio;
    // Told when the sound is missing at start or the sound server goes away;
    // and, on the thread that chose it, once per program of an open, when the
    // SoundFont lacks a program chosen (the text says what plays instead).
    AudioNoticeHandler onAudioNotice;
};

// The synthesizer that stands in for MIDI hardware: FluidSynth playing a
// General MIDI SoundFont to the audio output. The output renders it on its own
// audio thread; send() goes through FluidSynth's thread-safe calls.
class BuiltinSynth : public OutputDevice {
public:
    // Null with a failure in status when there is no SoundFont, neither our
    // reader nor FluidSynth's can read it, or no audio output can even wait
    // for its sound server (the text names each audio system tried and why it
    // failed); nothing is left running then.
    static std::unique_ptr<BuiltinSynth> open(const BuiltinSynthConfig& config, MidiStatus& status);
    // open() with this configuration, as the MIDI service opens its device 0.
    static std::function<std::unique_ptr<OutputDevice>(MidiStatus& status)> opener(
        BuiltinSynthConfig config);
    ~BuiltinSynth() override;
    BuiltinSynth(const BuiltinSynth&) = delete;
    BuiltinSynth& operator=(const BuiltinSynth&) = delete;

    MidiStatus send(std::uint32_t message) override;

    // Renders the next left.size() frames (left and right the same size). Only
    // for a synthesizer opened without audio output.
    void render(std::span<float> left, std::span<float> right);
    double sampleRate() const;
    const std::filesystem::path& soundFont() const;

private:
    struct Engine; // FluidSynth's objects, kept out of this header

    BuiltinSynth(std::shared_ptr<Engine> engine, std::unique_ptr<AudioOutput> output);
    // The sound server when it answered; else JACK, ALSA or the driver asked
    // for; else, for want of any, the sound server once it appears. Null, with
    // each audio system tried and why it failed in tried, when none will play.
    static std::unique_ptr<AudioOutput> startOutput(const BuiltinSynthConfig& config,
        std::unique_ptr<PulseAudioOutput> server, const std::shared_ptr<Engine>& engine,
        unsigned rate, std::vector<std::string>& tried);

    // The output renders the engine, so it goes first; a FluidSynth driver
    // shares the engine until its thread has stopped.
    std::shared_ptr<Engine> engine_;
    std::unique_ptr<AudioOutput> output_;
};

} // namespace fretlark
