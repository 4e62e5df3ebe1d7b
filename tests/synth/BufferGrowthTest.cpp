// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/pulse/BufferGrowth.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Requests as a quiet server sends them: a quarter of the buffer asked for,
// three quarters still queued.
void steadyRequests(BufferGrowth& growth, int count, double grantedMs)
{
    for (int i = 0; i < count; ++i)
        ASSERT_FALSE(growth.onRequest(0.75 * grantedMs, grantedMs)) << "request " << i;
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
    BufferGrowth growth;
    steadyRequests(growth, 1000, 7.5);
    EXPECT_EQ(growth.requestMs(), 10);
}

TEST(BufferGrowth, ANearMissGrowsOneStepAndAGapTwo)
{
    BufferGrowth growth;
    EXPECT_TRUE(growth.onRequest(1.0, 7.5)); // a delay left 1 ms of 7.5
    EXPECT_EQ(growth.requestMs(), 15);

    BufferGrowth gapped;
    EXPECT_TRUE(gapped.onUnderflow());
    EXPECT_EQ(gapped.requestMs(), 20);
    EXPECT_TRUE(gapped.onUnderflow());
    EXPECT_EQ(gapped.requestMs(), 40);
}

TEST(BufferGrowth, RequestsWhileTheLargerBufferIsOnItsWayDoNotGrowItAgain)
{
    BufferGrowth growth;
    ASSERT_TRUE(growth.onRequest(0, 7.5));
    // The server still keeps the old size for a few requests.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(growth.onRequest(0.5, 7.5));
    EXPECT_EQ(growth.requestMs(), 15);
    // Once granted, a near miss of the new size counts again...
    EXPECT_TRUE(growth.onRequest(1.0, 10));
    EXPECT_EQ(growth.requestMs(), 20);
}

TEST(BufferGrowth, AGapWhileGrowingStillCounts)
{
    BufferGrowth growth;
    ASSERT_TRUE(growth.onRequest(0, 7.5));
    EXPECT_TRUE(growth.onUnderflow());
    EXPECT_EQ(growth.requestMs(), 30);
}

TEST(BufferGrowth, AQueueEmptiedOnPurposeTeachesNothing)
{
    BufferGrowth growth;
    growth.queueEmptiedOnPurpose();
    // The server asks for the whole buffer, then reports the empty queue.
    EXPECT_FALSE(growth.onRequest(0, 7.5));
    EXPECT_FALSE(growth.onUnderflow());
    EXPECT_FALSE(growth.onRequest(2.5, 7.5));
    EXPECT_EQ(growth.requestMs(), 10);
    // Afterwards the queue's fill and its gaps count as before.
    EXPECT_TRUE(growth.onUnderflow());
    EXPECT_EQ(growth.requestMs(), 20);
}

TEST(BufferGrowth, OnlyOneGapIsForgivenAfterTheQueueWasEmptied)
{
    BufferGrowth growth;
    growth.queueEmptiedOnPurpose();
    EXPECT_FALSE(growth.onUnderflow());
    EXPECT_TRUE(growth.onUnderflow());
}

TEST(BufferGrowth, StopsAtTheTopStep)
{
    BufferGrowth growth(400);
    EXPECT_TRUE(growth.onUnderflow());
    EXPECT_EQ(growth.requestMs(), 500);
    EXPECT_FALSE(growth.onUnderflow());
    steadyRequests(growth, 10, 400);
    EXPECT_FALSE(growth.onRequest(0, 400));
    EXPECT_EQ(growth.requestMs(), 500);
}

} // namespace
} // namespace fretlark
