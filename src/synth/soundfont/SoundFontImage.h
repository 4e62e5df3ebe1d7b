// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fretlark {

// A SoundFont file as a reader sees it, made of pieces in order: bytes held
// here, and ranges of a file on disk. A SoundFont rewritten to hold fewer
// presets keeps its sample data where it is in the original file; only its
// headers and preset lists are new.
class SoundFontImage {
public:
    struct Piece {
        std::uint64_t size = 0;
        std::string bytes; // the piece itself, or empty for a range of the file
        std::uint64_t fileOffset = 0;
    };

    SoundFontImage(std::filesystem::path file, std::vector<Piece> pieces);

    const std::filesystem::path& file() const { return file_; }
    std::uint64_t size() const { return size_; }

    // Reads `count` bytes at `position` into `out`, the file's part through
    // `fd` (opened on file()); false unless every byte was read.
    bool read(int fd, std::uint64_t position, void* out, std::uint64_t count) const;

private:
    std::filesystem::path file_;
    std::vector<Piece> pieces_;
    std::uint64_t size_ = 0;
};

} // namespace fretlark
