// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FreedMemory.h"

// Any C library header names the library: without one, __GLIBC__ would not
// be defined yet and the calls below would be left out.
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fretlark {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void shareOneHeap()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace fretlark
