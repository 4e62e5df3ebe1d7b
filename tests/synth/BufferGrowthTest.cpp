// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/pulse/BufferGrowth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fretlark {
namespace {

// What the server told the output, in the order it came, in milliseconds of
// the output's clock; each row says whether the buffer was to change.
struct Event {
    enum Kind { Request, Underflow, EmptiedOnPurpose, Settle } kind;
    double atMs;
    double queuedMs = 0; // Request: what the server still held
    double grantedMs = 0; // Request: the buffer it keeps
    bool changes = false; // true: onRequest, onUnderflow or settle said so
};

Event request(double atMs, double queuedMs, double grantedMs, bool grows = false)
{
    return { Event::Request, atMs, queuedMs, grantedMs, grows };
}
Event underflow(double atMs, bool grows = false) { return { Event::Underflow, atMs, 0, 0, grows }; }
Event emptied(double atMs) { return { Event::EmptiedOnPurpose, atMs }; }
Event settle(double atMs, bool shrinks = false) { return { Event::Settle, atMs, 0, 0, shrinks }; }

// Plays the events into growth; returns the buffer asked for after each.
std::vector<double> replay(BufferGrowth& growth, const std::vector<Event>& events)
{
    std::vector<double> sizes;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        bool changed = false;
        switch (e.kind) {
        case Event::Request:
            changed = growth.onRequest(e.queuedMs, e.grantedMs, e.atMs);
            break;
        case Event::Underflow:
            changed = growth.onUnderflow(e.atMs);
            break;
        case Event::EmptiedOnPurpose:
            growth.queueEmptiedOnPurpose(e.atMs);
            break;
        case Event::Settle:
            changed = growth.settle(e.atMs);
            break;
        }
        EXPECT_EQ(changed, e.changes) << "event " << i << " at " << e.atMs << " ms";
        sizes.push_back(growth.requestMs());
    }
    return sizes;
}

// Requests as a quiet server sends them every 7.5 ms: a third of the buffer
// asked for, the rest still queued.
std::vector<Event> steadyRequests(double fromMs, int count, double grantedMs = 22.5)
{
    std::vector<Event> events;
    for (int i = 0; i < count; ++i)
        events.push_back(request(fromMs + 7.5 * i, 2 * grantedMs / 3, grantedMs));
    return events;
}

TEST(BufferGrowth, StartsAtTheFirstStepThatHoldsTheStartLatency)
{
    EXPECT_EQ(BufferGrowth().requestMs(), 10);
    EXPECT_EQ(BufferGrowth(12).requestMs(), 15);
    EXPECT_EQ(BufferGrowth(200).requestMs(), 200);
    EXPECT_EQ(BufferGrowth(10'000).requestMs(), 500);
}

TEST(BufferGrowth, AQuietMachineKeepsTheSmallBuffer)
{
    BufferGrowth growth(30);
    replay(growth, steadyRequests(0, 40'000)); // five minutes
    EXPECT_EQ(growth.requestMs(), 30);
}

TEST(BufferGrowth, ANearMissGrowsOneStepAndAGapTwo)
{
    BufferGrowth growth(30);
    EXPECT_EQ(replay(growth, { request(0, 1.0, 22.5, true) }).back(), 40);

    BufferGrowth gapped(30);
    EXPECT_EQ(replay(gapped, { underflow(0, true), underflow(1000, true) }),
        (std::vector<double> { 50, 100 }));
}

// A new size takes a round trip, and the server then asks at once for what
// it adds; a gap meanwhile is real all the same.
TEST(BufferGrowth, RequestsWhileTheLargerBufferIsOnItsWayDoNotGrowItAgain)
{
    BufferGrowth growth(30);
    EXPECT_EQ(replay(growth,
                  {
                      request(0, 0, 22.5, true), // -> 40
                      request(2, 0.5, 22.5), // still the old size
                      request(9, 2.0, 30), // granted; the server asks for the extra
                      request(200, 2.0, 30, true), // a near miss of the new size counts
                      underflow(201, true), // and so does a gap
                  }),
        (std::vector<double> { 40, 40, 40, 50, 100 }));
}

// The sequences that made the buffer climb on an idle machine: the queue
// emptied on purpose (a note skipping a queue of silence, a resume) and the
// server's report of the empty queue arriving after its second request, or
// the refill asked for in pieces. Neither is a stall of this machine.
TEST(BufferGrowth, AQueueEmptiedOnPurposeTeachesNothingHoweverTheServerReportsIt)
{
    const std::vector<std::vector<Event>> replays {
        // PulseAudio: the whole buffer asked for at once, the underflow late.
        { emptied(0), request(0.2, 0, 22.5), request(3.6, 15, 22.5), request(11.1, 15, 22.5),
            underflow(12) },
        // PipeWire's server: the report after two requests of a quantum.
        { emptied(0), request(0.3, 0, 22.5), request(10.5, 11.8, 22.5), underflow(21),
            request(21.2, 11.8, 22.5) },
        // The refill asked for in small pieces, the queue low for a while.
        { emptied(0), request(0.1, 0, 22.5), request(1, 3, 22.5), request(2, 4, 22.5),
            request(3, 5, 22.5), underflow(30) },
        // A resume after a pause: uncorked, the report comes with the sink's
        // next period.
        { emptied(0), request(1, 0, 22.5), request(40, 15, 22.5), underflow(70) },
    };
    for (std::size_t i = 0; i < replays.size(); ++i) {
        SCOPED_TRACE("replay " + std::to_string(i));
        BufferGrowth growth(30);
        replay(growth, replays[i]);
        EXPECT_EQ(growth.requestMs(), 30);
    }
}

// At a larger buffer the server asks for sound in large pieces whenever its
// watermark (about 40 ms) is reached: the buffer used to climb on that alone,
// from 170 to 500 ms within two seconds on an idle machine.
TEST(BufferGrowth, TheServersOwnRhythmAtALargeBufferIsNoNearMiss)
{
    BufferGrowth growth(150);
    std::vector<Event> rhythm;
    for (int i = 0; i < 100; ++i)
        rhythm.push_back(request(130.0 * i, 39.9, 170));
    replay(growth, rhythm);
    EXPECT_EQ(growth.requestMs(), 150);
    // A request that finds it nearly empty still counts.
    EXPECT_EQ(replay(growth, { request(13'100, 4, 170, true) }).back(), 200);
}

TEST(BufferGrowth, AfterTheQueueHasBeenRefilledAndPlayedItsGapsCountAgain)
{
    BufferGrowth growth(30);
    EXPECT_EQ(replay(growth, { emptied(0), underflow(5), underflow(500, true) }).back(), 50);
    EXPECT_EQ(replay(growth, { emptied(1000), request(1200, 1, 30, true) }).back(), 75);
}

// After a calm stretch the buffer steps down, one step per calm stretch, to
// where it started; any near miss or gap starts the calm anew.
TEST(BufferGrowth, ComesBackDownAStepAtATimeAfterCalm)
{
    constexpr double calm = BufferGrowth::kCalmStepMs;
    BufferGrowth growth(30);
    replay(growth, { request(0, 0, 22.5, true), request(1000, 0, 30, true) }); // 30 -> 40 -> 50
    ASSERT_EQ(growth.requestMs(), 50);
    EXPECT_EQ(replay(growth,
                  {
                      settle(1000 + calm - 1), settle(1000 + calm, true), settle(1000 + calm + 1),
                      request(1000 + calm + 2000, 1, 30, true), // a near miss: calm anew
                      settle(1000 + 2 * calm + 1000), settle(1000 + 2 * calm + 2000, true),
                      settle(1000 + 3 * calm + 2000, true),
                      settle(1000 + 9 * calm), // not below the start
                  }),
        (std::vector<double> { 50, 40, 40, 50, 50, 40, 30, 30 }));
}

TEST(BufferGrowth, APausedStreamCatchesUpOnTheStepsItOwes)
{
    BufferGrowth growth(30);
    replay(growth,
        { request(0, 0, 22.5, true), request(500, 0, 30, true), request(1000, 0, 40, true) }); // 75
    ASSERT_EQ(growth.requestMs(), 75);
    // Resumed after a pause of two calm stretches and a bit.
    EXPECT_EQ(replay(growth, { settle(1000 + 2.5 * BufferGrowth::kCalmStepMs, true) }).back(), 40);
}

// Not below the step where the last gap was heard until a long calm, then on
// down; the floor holds only for the last gap.
TEST(BufferGrowth, StaysAtTheStepOfTheLastGapUntilALongCalm)
{
    constexpr double calm = BufferGrowth::kCalmStepMs;
    constexpr double longCalm = BufferGrowth::kLongCalmMs;
    BufferGrowth growth(30);
    replay(growth, { request(0, 0, 22.5, true), request(500, 0, 30, true) }); // 50
    replay(growth, { underflow(1000, true) }); // heard at 50 -> 100
    EXPECT_EQ(replay(growth,
                  {
                      settle(1000 + calm, true), // 75
                      settle(1000 + 2 * calm, true), // 50, the step of the gap
                      settle(1000 + 3 * calm), // held there
                      settle(1000 + longCalm - 1), settle(1000 + longCalm, true), // 40
                      settle(1000 + longCalm + calm, true), // 30
                  }),
        (std::vector<double> { 75, 50, 50, 50, 40, 30 }));
}

// A smaller size is granted after a round trip; until then the requests
// still measure the larger one and say nothing.
TEST(BufferGrowth, RequestsJustAfterAStepDownDoNotGrowItAgain)
{
    BufferGrowth growth(30);
    replay(growth, { request(0, 0, 22.5, true) }); // 40
    const double down = BufferGrowth::kCalmStepMs;
    EXPECT_EQ(replay(growth, { settle(down, true), request(down + 5, 1, 30) }).back(), 30);
}

TEST(BufferGrowth, StopsAtTheTopStep)
{
    BufferGrowth growth(400);
    EXPECT_EQ(replay(growth, { underflow(0, true), underflow(5000), request(9000, 0, 400) }),
        (std::vector<double> { 500, 500, 500 }));
}

} // namespace
} // namespace fretlark
