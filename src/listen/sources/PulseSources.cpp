// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/sources/PulseSources.h"

#include "platform/ProgramIdentity.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>

namespace fretlark {

namespace {

// The menu waits this long at most for the list, on the window's thread.
constexpr auto kLongestWait = std::chrono::milliseconds(700);

// Filled by the list callback on this thread: `entries` grows by one per source, and `done` turns
// true only when the server marks the end of the list.
struct Listing {
    std::vector<PulseSourceEntry> entries;
    bool done = false;
};

} // namespace

std::vector<PulseSourceEntry> pulseSources()
{
    // Each call sets up its own main loop and connection and frees both before returning, so
    // nothing outlives the call.
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return {};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), identity::kProgramName);
    Listing listing;
    // PA_CONTEXT_NOAUTOSPAWN makes the connect fail rather than start a sound server when none is
    // running.
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto until = std::chrono::steady_clock::now() + kLongestWait;
        pa_operation* operation = nullptr;
        // Stops on whichever comes first: the end of the list or the deadline.
        while (!listing.done && std::chrono::steady_clock::now() < until) {
            const pa_context_state_t state = pa_context_get_state(context);
            // A failed or terminated connection will never become ready, so waiting longer is
            // pointless.
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            // The list is requested once, and only after the context reaches READY. Earlier rounds
            // just drive the connection forward.
            if (state == PA_CONTEXT_READY && !operation)
                operation = pa_context_get_source_info_list(
                    context,
                    [](pa_context*, const pa_source_info* info, int eol, void* data) {
                        auto* listing = static_cast<Listing*>(data);
                        // Any nonzero eol ends the listing, including the negative value libpulse
                        // reports on error.
                        if (eol != 0) {
                            listing->done = true;
                            return;
                        }
                        if (!info || !info->name)
                            return;
                        // Description falls back to the name. A source counts as a monitor when it
                        // reports the sink it monitors.
                        listing->entries.push_back(
                            { info->name, info->description ? info->description : info->name,
                                info->monitor_of_sink != PA_INVALID_INDEX });
                    },
                    &listing);
            // Waits at most 50 ms a round, so that the deadline holds.
            pa_mainloop_prepare(loop, 50'000);
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
        }
        // Cancelling stops the callback from writing into `listing` after the loop is freed, for
        // example when the deadline cuts the list short.
        if (operation) {
            pa_operation_cancel(operation);
            pa_operation_unref(operation);
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    // A list that did not finish gives nothing rather than a partial menu.
    if (!listing.done)
        return {};
    // Stable, so each group keeps the server's order: [monA, micB, monC, micD] becomes [micB,
    // micD, monA, monC].
    std::stable_partition(listing.entries.begin(), listing.entries.end(),
        [](const PulseSourceEntry& entry) { return !entry.monitor; });
    return listing.entries;
}

} // namespace fretlark
