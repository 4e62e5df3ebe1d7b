// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fretlark::test {

// Notes rendered offline by FluidSynth with a General MIDI SoundFont, mixed
// to mono: what the note detector hears when a guitar is played into it,
// without a sound card or a sound server.
class GuitarRender {
public:
    // FluidR3's General MIDI SoundFont, if installed (fluid-soundfont-gm).
    static std::optional<std::string> fluidR3();

    // Throws std::runtime_error naming the file if FluidSynth cannot load it.
    GuitarRender(int sampleRate, const std::string& soundFont);
    ~GuitarRender();
    GuitarRender(const GuitarRender&) = delete;
    GuitarRender& operator=(const GuitarRender&) = delete;

    struct Note {
        double start = 0; // seconds from the beginning
        int midiNote = 40;
        double length = 1.0; // seconds until the key is let go
        int velocity = 100;
    };
    // The notes on one General MIDI program (0-based: 24 is the nylon
    // guitar), sounding until totalSeconds; the synthesizer is reset first.
    std::vector<float> render(int program, const std::vector<Note>& notes, double totalSeconds);

private:
    struct Fluid;
    std::unique_ptr<Fluid> fluid_;
    int sampleRate_;
};

} // namespace fretlark::test
