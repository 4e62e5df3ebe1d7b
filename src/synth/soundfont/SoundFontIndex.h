// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "synth/soundfont/SoundFontImage.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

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

    using Lists = std::array<std::string, ListCount>;

    // Presets over their zones, or instruments over theirs.
    struct Level;
    static const Level kPresetLevel, kInstrumentLevel;

    // The records a header or zone owns: from its own first up to the next
    // one's first.
    using Range = std::ranges::iota_view<unsigned, unsigned>;
    // The records of a level below that a program uses, in their original
    // order, and what each record of that level is numbered in the program
    // (-1 for those left out).
    struct Kept {
        std::vector<std::size_t> records;
        std::vector<int> number;
    };

    SoundFontIndex() = default;
    std::optional<std::string> check() const;
    std::size_t count(List list) const;
    const unsigned char* record(List list, std::size_t index) const;
    std::string recordBytes(List list, std::size_t index) const;
    unsigned word(List list, std::size_t index, std::size_t at) const;

    Range owned(List list, std::size_t index, std::size_t field) const;
    Range zonesOf(const Level& level, std::size_t header) const;
    Range generatorsOf(const Level& level, std::size_t zone) const;
    Range modulatorsOf(const Level& level, std::size_t zone) const;

    // What the chosen headers of a level use of the `below` records of the
    // level under it.
    Kept used(const Level& level, const std::vector<std::size_t>& chosen, std::size_t below) const;
    // Appends a level's chosen headers with their zones, generators and
    // modulators, references renumbered by `below`, each list closed by its
    // original closing record.
    void write(const Level& level, const std::vector<std::size_t>& chosen,
        const std::vector<int>& below, Lists& lists) const;
    // The kept sample headers, their stereo links renumbered, and the closing one.
    void writeSamples(const Kept& samples, Lists& lists) const;
    // A SoundFont of the original's information and samples with these lists.
    std::shared_ptr<const SoundFontImage> image(const Lists& lists) const;

    std::filesystem::path file_;
    std::uint64_t infoOffset_ = 0, infoSize_ = 0; // whole chunks, headers included
    std::uint64_t sampleOffset_ = 0, sampleSize_ = 0;
    Lists lists_;
};

} // namespace fretlark
