// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FreedMemory.h"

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
