// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuitarRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fretlark::test {

// Owns the two FluidSynth objects; the synth is deleted before the settings it was made from, and
// the null checks let a half-built renderer be destroyed when the constructor throws.
struct GuitarRender::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    ~Fluid()
    {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

std::optional<std::string> GuitarRender::fluidR3()
{
    const std::string path = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    std::error_code error;
    // The error_code overload makes an unreadable path give nullopt instead of throwing.
    if (std::filesystem::is_regular_file(path, error))
        return path;
    return std::nullopt;
}

GuitarRender::GuitarRender(int sampleRate, const std::string& soundFont)
    : fluid_(std::make_unique<Fluid>())
    , sampleRate_(sampleRate)
{
    fluid_->settings = new_fluid_settings();
    fluid_settings_setnum(fluid_->settings, "synth.sample-rate", sampleRate);
    // Turns off FluidSynth's own API locking.
    fluid_settings_setint(fluid_->settings, "synth.threadsafe-api", 0);
    fluid_->synth = new_fluid_synth(fluid_->settings);
    if (!fluid_->synth || fluid_synth_sfload(fluid_->synth, soundFont.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("FluidSynth cannot load " + soundFont);
}

// Defaulted here, where Fluid is complete, so that the unique_ptr can delete it.
GuitarRender::~GuitarRender() = default;

std::vector<float> GuitarRender::render(
    int program, const std::vector<Note>& notes, double totalSeconds)
{
    // What the last render left ringing, in the voices and in the reverb's
    // lines, must not sound into this one.
    fluid_synth_all_sounds_off(fluid_->synth, -1);
    fluid_synth_system_reset(fluid_->synth);
    // Discard buffer: both channels are written into it and never read. At 44100 Hz the loop runs
    // 220500 / 4096 = 53 blocks, about 4.9 s of sound.
    std::vector<float> flush(4096);
    for (int i = 0; i < 5 * sampleRate_ / 4096; ++i)
        fluid_synth_write_float(fluid_->synth, 4096, flush.data(), 0, 1, flush.data(), 0, 1);
    fluid_synth_program_change(fluid_->synth, 0, program);

    struct Event {
        long frame;
        int key;
        int velocity; // 0 lets go
    };
    std::vector<Event> events;
    for (const Note& n : notes) {
        // Each note becomes a strike and a release, in frames truncated toward zero: a start of
        // 0.5 s at 48000 Hz is frame 24000.
        events.push_back({ long(n.start * sampleRate_), n.midiNote, n.velocity });
        events.push_back({ long((n.start + n.length) * sampleRate_), n.midiNote, 0 });
    }
    // At the same frame a release goes before a new strike of the key.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // Velocity 0 sorts first, so a release comes before a strike at the same frame; the stable
        // sort keeps the notes' order otherwise.
        return a.frame != b.frame ? a.frame < b.frame : a.velocity < b.velocity;
    });

    const long total = long(totalSeconds * sampleRate_);
    std::vector<float> left(std::size_t(total), 0.f), right(std::size_t(total), 0.f);
    long at = 0;
    // Advances `at` to the frame in blocks of at most 4096, writing into both channels at offset
    // `at`.
    auto renderTo = [&](long frame) {
        while (at < frame) {
            const int count = int(std::min<long>(frame - at, 4096));
            fluid_synth_write_float(
                fluid_->synth, count, left.data(), int(at), 1, right.data(), int(at), 1);
            at += count;
        }
    };
    for (const Event& e : events) {
        // Events past the end are clamped, so nothing is rendered beyond the buffer, though their
        // note on or off is still sent.
        renderTo(std::min(e.frame, total));
        if (e.velocity > 0)
            fluid_synth_noteon(fluid_->synth, 0, e.key, e.velocity);
        else
            fluid_synth_noteoff(fluid_->synth, 0, e.key);
    }
    renderTo(total);
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = 0.5f * (left[i] + right[i]);
    return left;
}

} // namespace fretlark::test
