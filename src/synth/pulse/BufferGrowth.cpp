// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/pulse/BufferGrowth.h"

#include <algorithm>

namespace fretlark {

namespace {

// A new size takes a server round trip to be granted; the requests meanwhile
// still measure the old one.
constexpr int kRequestsWhileGrowing = 8;

} // namespace

BufferGrowth::BufferGrowth(double startMs)
{
    while (step_ + 1 < kLadderMs.size() && kLadderMs[step_] < startMs)
        ++step_;
}

bool BufferGrowth::onRequest(double queuedMs, double grantedMs)
{
    if (requestsToIgnore_ > 0) {
        --requestsToIgnore_;
        // The server tells of an emptied queue just after its first request
        // for new sound; once a second request came, any report is real.
        if (requestsToIgnore_ == 0)
            underflowExpected_ = false;
        return false;
    }
    if (grantedMs <= 0 || queuedMs >= kNearMissShare * grantedMs)
        return false;
    return climb(1);
}

bool BufferGrowth::onUnderflow()
{
    if (underflowExpected_) {
        underflowExpected_ = false;
        return false;
    }
    return climb(2);
}

void BufferGrowth::queueEmptiedOnPurpose()
{
    requestsToIgnore_ = std::max(requestsToIgnore_, 2);
    underflowExpected_ = true;
}

bool BufferGrowth::climb(std::size_t steps)
{
    const std::size_t top = kLadderMs.size() - 1;
    if (step_ == top)
        return false;
    step_ = std::min(top, step_ + steps);
    requestsToIgnore_ = std::max(requestsToIgnore_, kRequestsWhileGrowing);
    return true;
}

} // namespace fretlark
