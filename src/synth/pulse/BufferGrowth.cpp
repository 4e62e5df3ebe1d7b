// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/pulse/BufferGrowth.h"

#include <algorithm>

namespace fretlark {

namespace {

// Past a queue's own length, what a sink may still take in one go (PipeWire's
// default quantum is about 21 ms) or report late.
constexpr double kServerSlackMs = 50;

} // namespace

BufferGrowth::BufferGrowth(double startMs)
{
    while (bottom_ + 1 < kLadderMs.size() && kLadderMs[bottom_] < startMs)
        ++bottom_;
    step_ = bottom_;
    gapStep_ = bottom_;
}

bool BufferGrowth::onRequest(double queuedMs, double grantedMs, double nowMs)
{
    if (nowMs < requestsHushedUntilMs_)
        return false;
    if (grantedMs <= 0 || queuedMs >= std::min(kNearMissShare * grantedMs, kNearMissMs))
        return false;
    return climb(1, nowMs);
}

bool BufferGrowth::onUnderflow(double nowMs)
{
    if (nowMs < underflowsHushedUntilMs_)
        return false;
    gapStep_ = step_;
    gapMs_ = nowMs;
    return climb(2, nowMs);
}

void BufferGrowth::queueEmptiedOnPurpose(double nowMs)
{
    // Refilled at once; a report of the empty queue comes at the latest once
    // the sink has asked for what the queue held.
    const double until = nowMs + requestMs() + kServerSlackMs;
    hushRequestsUntil(until);
    underflowsHushedUntilMs_ = std::max(underflowsHushedUntilMs_, until);
}

bool BufferGrowth::settle(double nowMs)
{
    bool shrunk = false;
    while (step_ > bottom_) {
        double due = nextStepDownMs_;
        if (step_ <= gapStep_)
            due = std::max(due, gapMs_ + kLongCalmMs);
        if (due > nowMs)
            break;
        --step_;
        nextStepDownMs_ = due + kCalmStepMs;
        shrunk = true;
    }
    if (shrunk) // the server's requests meanwhile measure the larger size
        hushRequestsUntil(nowMs + requestMs() + kServerSlackMs);
    return shrunk;
}

bool BufferGrowth::climb(std::size_t steps, double nowMs)
{
    nextStepDownMs_ = nowMs + kCalmStepMs;
    const std::size_t top = kLadderMs.size() - 1;
    if (step_ == top)
        return false;
    step_ = std::min(top, step_ + steps);
    // A new size takes a round trip to be granted, and the server then asks
    // at once for what it adds: until it holds it, the queue looks low. A gap
    // meanwhile is real all the same.
    hushRequestsUntil(nowMs + 2 * requestMs() + kServerSlackMs);
    return true;
}

void BufferGrowth::hushRequestsUntil(double untilMs)
{
    requestsHushedUntilMs_ = std::max(requestsHushedUntilMs_, untilMs);
}

} // namespace fretlark
