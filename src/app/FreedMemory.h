// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// Hands back to the system the pages that freed memory still holds. Loading a
// SoundFont frees megabytes in small blocks, which the C library otherwise
// keeps for the life of the program.
void returnFreedMemory();

// Lets every thread allocate from the one heap. The C library otherwise gives
// each thread that allocates (the synthesizer's opening, the sound server's,
// the toolkit's helpers) a heap of its own, whose free space and bookkeeping
// cost about 2 MB of resident memory in all. The audio threads allocate little
// while they play, and small blocks come from each thread's own cache without
// the heap's lock. To be called first in main, before any thread starts.
void shareOneHeap();

} // namespace fretlark
