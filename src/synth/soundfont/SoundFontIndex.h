// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "synth/soundfont/SoundFontImage.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fretlark {

// The preset lists of a SoundFont (SF2, or SF3 with compressed samples), read
// once and checked, from which a SoundFont holding only the presets of one
// program is made whenever a program is wanted.
//
// A General MIDI SoundFont describes 128 programs and a few drum kits; a
// synthesizer that reads all of it builds every zone of every preset, some ten
// megabytes for a few hundred kilobytes of lists, though only the programs
// chosen ever play. Sample data is never read here.
class SoundFontIndex {
public:
    // Null, with the reason in whyNot, when the file cannot be read or is not
    // a SoundFont whose lists hold together.
    static std::unique_ptr<SoundFontIndex> read(
        const std::filesystem::path& file, std::string& whyNot);

    // A SoundFont with the presets of `program` in every bank, the instruments
    // and sample headers they use, and the original's information and sample
    // data; null when no preset has that program.
    std::shared_ptr<const SoundFontImage> program(int program) const;
    const std::filesystem::path& file() const { return file_; }

private:
    // The lists of the preset data, in the order a SoundFont keeps them.
    enum List {
        Presets,
        PresetZones,
        PresetModulators,
        PresetGenerators,
        Instruments,
        InstrumentZones,
        InstrumentModulators,
        InstrumentGenerators,
        Samples,
        ListCount
    };

    // Presets over their zones, or instruments over theirs.
    struct Level;
    static const Level kPresetLevel, kInstrumentLevel;

    SoundFontIndex() = default;
    std::optional<std::string> check() const;
    std::size_t count(List list) const;
    const unsigned char* record(List list, std::size_t index) const;
    std::string recordBytes(List list, std::size_t index) const;
    unsigned word(List list, std::size_t index, std::size_t at) const;

    std::filesystem::path file_;
    std::uint64_t infoOffset_ = 0, infoSize_ = 0; // whole chunks, headers included
    std::uint64_t sampleOffset_ = 0, sampleSize_ = 0;
    std::array<std::string, ListCount> lists_;
};

} // namespace fretlark
