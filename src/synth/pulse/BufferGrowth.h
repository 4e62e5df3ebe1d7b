// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace fretlark {

// How much sound to keep queued at the sound server. It starts small, for a
// quick answer on a quiet machine, and grows when the queue runs dry (a gap
// the user heard) or nearly dry (the next stall of a busy machine would have
// been one), as far as the stalls of this machine ask. It never shrinks: what
// was learned holds for the session.
//
// Plain bookkeeping with no clock and no server: the output tells it what the
// server asks for and when the queue ran dry.
class BufferGrowth {
public:
    // The sizes asked for in turn, in milliseconds. Finer at the bottom, where
    // a few milliseconds are heard, coarser where only a gap-free sound counts.
    static constexpr std::array<double, 13> kLadderMs { 10, 15, 20, 30, 40, 50, 75, 100, 150, 200,
        300, 400, 500 };

    // Starts from the first step of at least startMs.
    explicit BufferGrowth(double startMs = 0);

    // The total latency to ask the server for.
    double requestMs() const { return kLadderMs[step_]; }

    // The server asked for more sound while it still held queuedMs of the
    // grantedMs it keeps. True when the buffer should grow: what was left
    // would not have outlasted another such delay.
    bool onRequest(double queuedMs, double grantedMs);

    // The queue ran dry: true when the buffer should grow. It climbs two steps
    // at once, since the stall that emptied it was longer than all it held.
    bool onUnderflow();

    // The queue was emptied on purpose (the stream started, resumed or threw
    // away queued silence): the next request finds it empty, and the server may
    // report that as running dry, which says nothing about this machine.
    void queueEmptiedOnPurpose();

    // A near miss below this share of the granted buffer grows it.
    static constexpr double kNearMissShare = 0.25;

private:
    bool climb(std::size_t steps);

    std::size_t step_ = 0;
    // Requests to let pass before the queue's fill counts again: after the
    // queue was emptied on purpose, and while a larger buffer is on its way.
    int requestsToIgnore_ = 0;
    bool underflowExpected_ = false;
};

} // namespace fretlark
