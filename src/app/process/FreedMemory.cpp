// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process/FreedMemory.h"

// Any C library header names the library: without one, __GLIBC__ would not
// be defined yet and the call below would be left out.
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

} // namespace fretlark
