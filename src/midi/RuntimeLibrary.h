// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <type_traits>

namespace fretlark {

// A shared library opened when first needed rather than linked with the
// program, and the functions found in it. Every library the program links is
// mapped and bound before main, while the window waits; the sound libraries
// are needed first on the thread that opens the start-up device, so they are
// loaded there (see FluidSynthLibrary, PulseAudioLibrary).
class RuntimeLibrary {
public:
    // Opens the library by its run-time name (libfoo.so.N). It is never
    // closed: its threads and callbacks may run until the process ends.
    explicit RuntimeLibrary(const char* fileName);

    // Sets function to the library's function of that name; on the first one
    // missing, error() says so.
    template <class Function>
    void find(Function*& function, const char* name)
    {
        static_assert(std::is_function_v<Function>);
        function = reinterpret_cast<Function*>(symbol(name));
    }

    // Empty while the library and every function asked for were found.
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);

    std::string fileName_;
    void* handle_ = nullptr;
    std::string error_;
};

// For a table of a library's functions, given an X-macro of their names: a
// member for each, typed after the library's own declaration, and, in the
// table's findIn(RuntimeLibrary& library), the finding of each.
#define FRETLARK_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
#define FRETLARK_FIND_FUNCTION(name) library.find(name, #name);

// The Table of functions from the library fileName, filled on the first call
// from whichever thread (others asking meanwhile wait for it); later calls
// answer the same. Null when the library or one of its functions is missing,
// with the reason in whyNot.
template <class Table>
const Table* loadOnce(const char* fileName, std::string& whyNot)
{
    struct Loaded {
        Table table;
        std::string error;
    };
    static const Loaded loaded = [fileName] {
        Loaded result;
        RuntimeLibrary library(fileName);
        result.table.findIn(library);
        result.error = library.error();
        return result;
    }();
    if (!loaded.error.empty()) {
        whyNot = loaded.error;
        return nullptr;
    }
    return &loaded.table;
}

} // namespace fretlark
