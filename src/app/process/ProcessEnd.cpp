// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process/ProcessEnd.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Address sanitizer builds take the full teardown.
#define FRETLARK_FULL_TEARDOWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FRETLARK_FULL_TEARDOWN 1
#endif
#endif

namespace fretlark {

// Without full teardown this never returns.
int endProcess(int exitCode)
{
#ifdef FRETLARK_FULL_TEARDOWN
    return exitCode;
#else
    std::cout.flush();
    std::cerr.flush();
    // A null argument flushes every C output stream, which _exit would skip.
    std::fflush(nullptr);
    ::_exit(exitCode);
#endif
}

} // namespace fretlark
