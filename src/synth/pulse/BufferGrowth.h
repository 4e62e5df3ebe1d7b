// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace fretlark {

// How much sound to keep queued at the sound server. It starts small, for a
// quick answer on a quiet machine, grows when the queue runs dry (a gap the
// user heard) or nearly dry (the next stall of a busy machine would have been
// one), and comes back down a step at a time after a calm stretch, as the
// sound server's own timer-based scheduling lowers its watermark. Below the
// step at which the last gap was heard it goes only after a long calm.
//
// Plain bookkeeping: the output tells it what the server asks for, when the
// queue ran dry, and the time, in milliseconds of a monotonic clock.
class BufferGrowth {
public:
    // The sizes asked for in turn, in milliseconds. Finer at the bottom, where
    // a few milliseconds are heard, coarser where only a gap-free sound counts.
    static constexpr std::array<double, 13> kLadderMs { 10, 15, 20, 30, 40, 50, 75, 100, 150, 200,
        300, 400, 500 };

    // A calm stretch, with no gap and no near miss, before each step down.
    static constexpr double kCalmStepMs = 5000;
    // The calm before the buffer goes below the step of the last gap.
    static constexpr double kLongCalmMs = 30000;
    // A request that finds less queued than this share of the granted buffer,
    // and less than kNearMissMs, is a near miss, and grows it. Past a hundred
    // milliseconds or so the server asks for sound in large pieces, each time
    // its own watermark is reached (some 40 ms), whatever the buffer: that is
    // its rhythm, not a stall.
    static constexpr double kNearMissShare = 0.25;
    static constexpr double kNearMissMs = 10;

    // Starts from the first step of at least startMs, and never goes below it.
    explicit BufferGrowth(double startMs = 0);

    // The total latency to ask the server for.
    double requestMs() const { return kLadderMs[step_]; }

    // The server asked for more sound while it still held queuedMs of the
    // grantedMs it keeps. True when the buffer should grow: what was left
    // would not have outlasted another such delay.
    bool onRequest(double queuedMs, double grantedMs, double nowMs);

    // The queue ran dry: true when the buffer should grow. It climbs two steps
    // at once, since the stall that emptied it was longer than all it held.
    bool onUnderflow(double nowMs);

    // The queue was emptied on purpose (the stream started, resumed or threw
    // away queued silence): until it has been filled again and played for a
    // while, the server's requests find it low and it may report it as running
    // dry, however late that report comes; neither says anything about this
    // machine.
    void queueEmptiedOnPurpose(double nowMs);

    // After a calm stretch: true when the buffer should shrink, to
    // requestMs(). Steps owed for a long calm (a paused stream asks nothing)
    // are taken at once.
    bool settle(double nowMs);

private:
    bool climb(std::size_t steps, double nowMs);
    // Until then a low queue at a request says nothing of this machine.
    void hushRequestsUntil(double untilMs);

    std::size_t bottom_ = 0;
    std::size_t step_ = 0;
    double requestsHushedUntilMs_ = -1;
    // Until then a report of an empty queue is of one emptied on purpose.
    double underflowsHushedUntilMs_ = -1;
    // The next step down is due then, if all stays calm.
    double nextStepDownMs_ = 0;
    // Where the last gap was heard, and when.
    std::size_t gapStep_ = 0;
    double gapMs_ = -kLongCalmMs;
};

} // namespace fretlark
