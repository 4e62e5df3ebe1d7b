// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/RuntimeLibrary.h"

#include <pulse/pulseaudio.h>

namespace fretlark {

// Every libpulse function the program calls.
#define FRETLARK_PULSE_FUNCTIONS(X)                                                              \
    X(pa_threaded_mainloop_new)                                                                  \
    X(pa_threaded_mainloop_free)                                                                 \
    X(pa_threaded_mainloop_start)                                                                \
    X(pa_threaded_mainloop_stop)                                                                 \
    X(pa_threaded_mainloop_lock)                                                                 \
    X(pa_threaded_mainloop_unlock)                                                               \
    X(pa_threaded_mainloop_get_api)                                                              \
    X(pa_context_new)                                                                            \
    X(pa_context_unref)                                                                          \
    X(pa_context_connect)                                                                        \
    X(pa_context_disconnect)                                                                     \
    X(pa_context_get_state)                                                                      \
    X(pa_context_errno)                                                                          \
    X(pa_context_set_state_callback)                                                             \
    X(pa_context_get_server_info)                                                                \
    X(pa_context_get_sink_info_by_name)                                                          \
    X(pa_operation_unref)                                                                        \
    X(pa_stream_new)                                                                             \
    X(pa_stream_unref)                                                                           \
    X(pa_stream_connect_playback)                                                                \
    X(pa_stream_disconnect)                                                                      \
    X(pa_stream_get_state)                                                                       \
    X(pa_stream_set_state_callback)                                                              \
    X(pa_stream_set_write_callback)                                                              \
    X(pa_stream_set_underflow_callback)                                                          \
    X(pa_stream_begin_write)                                                                     \
    X(pa_stream_write)                                                                           \
    X(pa_stream_cork)                                                                            \
    X(pa_stream_flush)                                                                           \
    X(pa_stream_get_buffer_attr)                                                                 \
    X(pa_stream_set_buffer_attr)                                                                 \
    X(pa_strerror)                                                                               \
    X(pa_gettimeofday)                                                                           \
    X(pa_timeval_add)

// libpulse, loaded the first time it is asked for (see RuntimeLibrary): with
// the libraries it brings in it costs the start of the program 2 to 3 ms.
struct PulseAudioLibrary {
    // Each name in the list becomes a pointer member typed from its declaration in
    // pulse/pulseaudio.h, so calls through it are checked against libpulse's own signatures, and a
    // name added to the list must be declared there. Every member is null until findIn runs. In a
    // table that load returns, none is null, because any missing function makes loading fail as a
    // whole.
    FRETLARK_PULSE_FUNCTIONS(FRETLARK_FUNCTION_POINTER)

    // See loadOnce.
    static const PulseAudioLibrary* load(std::string& whyNot)
    {
        // The first call, from any thread, opens the library and fills the one shared table. Every
        // later call gives back that same table, or null with the same reason: a library that
        // failed to load is never tried again while the process runs. whyNot is written only on
        // failure, and a caller must check for null before calling any member.
        return loadOnce<PulseAudioLibrary>(FRETLARK_PULSE_LIBRARY, whyNot);
    }
    // Looks up each listed function in list order. Only the first one missing is named in the
    // library's error, because later misses leave it as it is. When the library itself would not
    // open, every member stays null and the error carries the loader's own reason.
    void findIn(RuntimeLibrary& library) { FRETLARK_PULSE_FUNCTIONS(FRETLARK_FIND_FUNCTION) }
};

} // namespace fretlark
