// SPDX-License-Identifier: GPL-3.0-or-later
// Defaults for the sanitizer runtimes, built into every test program so that
// they hold however the program is started (CTest, by hand, or from a test).
extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:strict_init_order=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks inside system libraries that the program cannot free: the font
// configuration cache, the audio server client, the GL and X libraries.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libpulse\n"
           "leak:libasound\n"
           // RtMidi's JACK client leaks a ring buffer each time it looks for a
           // JACK server that is not running.
           "leak:libjack\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libEGL\n"
           "leak:libGLX\n";
}
}
