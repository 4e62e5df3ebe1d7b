// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// Hands back to the system the pages that freed memory still holds. Loading a
// SoundFont frees megabytes in small blocks, which the C library otherwise
// keeps for the life of the program.
void returnFreedMemory();

} // namespace fretlark
