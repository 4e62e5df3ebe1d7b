// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/soundfont/SoundFontImage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fretlark {

// size_ is the sum of the pieces' sizes, which is the length a reader sees.
SoundFontImage::SoundFontImage(std::filesystem::path file, std::vector<Piece> pieces)
    : file_(std::move(file))
    , pieces_(std::move(pieces))
{
    for (const Piece& piece : pieces_)
        size_ += piece.size;
}

bool SoundFontImage::read(int fd, std::uint64_t position, void* out, std::uint64_t count) const
{
    // Written as a subtraction so that position + count cannot overflow; the whole range must lie
    // inside the image.
    if (position > size_ || count > size_ - position)
        return false;
    auto* to = static_cast<char*>(out);
    std::uint64_t pieceStart = 0;
    for (const Piece& piece : pieces_) {
        if (count == 0)
            break;
        const std::uint64_t pieceEnd = pieceStart + piece.size;
        // Pieces that end at or before position are passed over. After a piece is read, position
        // sits at its end, so the next piece is read from its start. Example: pieces of 12 and 100
        // bytes, position 10, count 5: 2 bytes come from the first piece, then 3 from offset 0 of
        // the second.
        if (position < pieceEnd) {
            const std::uint64_t within = position - pieceStart;
            const std::uint64_t n = std::min(count, piece.size - within);
            if (!piece.bytes.empty()) {
                std::memcpy(to, piece.bytes.data() + within, n);
            } else {
                // pread may return fewer bytes than asked, so it loops, and an interrupted call is
                // retried. pread leaves the descriptor's own offset alone, so the fd needs no
                // seeking between reads.
                for (std::uint64_t done = 0; done < n;) {
                    const ssize_t got = ::pread(fd, to + done, n - done,
                        static_cast<off_t>(piece.fileOffset + within + done));
                    if (got < 0 && errno == EINTR)
                        continue;
                    if (got <= 0)
                        return false; // an error, or the file shrank under us
                    done += static_cast<std::uint64_t>(got);
                }
            }
            to += n;
            position += n;
            count -= n;
        }
        pieceStart = pieceEnd;
    }
    return count == 0;
}

} // namespace fretlark
