#pragma once

#include "midi/OutputDevice.h"
#include "midi/SoundFontSearch.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fretlark {

struct BuiltinSynthConfig {
    // The first of these that exists is loaded; no other is tried after it.
    std::vector<std::filesystem::path> soundFontCandidates = soundFontSearchOrder();
    // FluidSynth's name of an audio system ("alsa", "pulseaudio", "jack"...);
    // empty for FluidSynth's default on this platform, which on Linux is ALSA's
    // default device, the one the desktop's sound server takes over.
    std::string audioDriver;
    // Without audio output nothing plays the synthesizer: its owner steps it by
    // hand with render().
    bool audioOutput = true;
    // Told, on the opening thread, as each step of the open ends ("synthesizer",
    // "SoundFont", "audio output"); the start-up benchmark times them.
    std::function<void(std::string_view step)> stepDone;
};

// The synthesizer that stands in for MIDI hardware: FluidSynth playing a
// General MIDI SoundFont to the audio output. FluidSynth renders on its own
// audio thread; send() goes through FluidSynth's thread-safe calls.
class BuiltinSynth : public OutputDevice {
public:
    // Null with a failure in status when there is no SoundFont, it cannot be
    // read, or the audio output does not start; nothing is left running then.
    static std::unique_ptr<BuiltinSynth> open(const BuiltinSynthConfig& config, MidiStatus& status);
    ~BuiltinSynth() override;
    BuiltinSynth(const BuiltinSynth&) = delete;
    BuiltinSynth& operator=(const BuiltinSynth&) = delete;

    MidiStatus send(std::uint32_t message) override;

    // Renders the next left.size() frames (left and right the same size). Only
    // for a synthesizer opened without audio output.
    void render(std::span<float> left, std::span<float> right);
    double sampleRate() const;
    const std::filesystem::path& soundFont() const { return soundFont_; }

private:
    struct Engine; // FluidSynth's objects, kept out of this header

    explicit BuiltinSynth(std::unique_ptr<Engine> engine, std::filesystem::path soundFont);

    std::unique_ptr<Engine> engine_;
    std::filesystem::path soundFont_;
};

} // namespace fretlark
