// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/RuntimeLibrary.h"

#include <dlfcn.h>

namespace fretlark {

RuntimeLibrary::RuntimeLibrary(const char* fileName)
    : fileName_(fileName)
{
    // Bound lazily, as a library linked with the program would be.
    handle_ = dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : fileName_ + " could not be loaded";
    }
}

void* RuntimeLibrary::symbol(const char* name)
{
    if (!handle_)
        return nullptr;
    void* found = dlsym(handle_, name);
    if (!found && error_.empty())
        error_ = fileName_ + " lacks " + name;
    return found;
}

} // namespace fretlark
