// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/OpenAheadService.h"

#include "RecordingMidiService.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace fretlark {
namespace {

using test::RecordingMidiService;
using Kind = RecordingMidiService::Kind;

// Records on which thread each open ran, and can hold an open until released.
class GatedService : public RecordingMidiService {
public:
    // openThread is overwritten by each open. The tests set gated directly before any open starts;
    // release clears it under the mutex.
    std::thread::id openThread;
    bool gated = false;

    // Marks opening_ and wakes waiters before blocking, so waitUntilOpening can return while this
    // open is still held. With gated false the wait returns at once and the open goes straight to
    // the recording service.
    MidiResult open(int deviceNumber, MidiHandle* handle) override
    {
        openThread = std::this_thread::get_id();
        std::unique_lock lock(mutex_);
        opening_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !gated; });
        return RecordingMidiService::open(deviceNumber, handle);
    }
    void waitUntilOpening()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return opening_; });
    }
    void release()
    {
        const std::lock_guard lock(mutex_);
        gated = false;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool opening_ = false;
};

TEST(OpenAheadService, TheOpenOfThatDeviceTakesTheResultOfTheOpenAhead)
{
    GatedService inner;
    inner.gated = true;
    OpenAheadService service(inner);
    service.openAhead(0);
    // The open is under way on another thread while this one goes on.
    inner.waitUntilOpening();
    EXPECT_NE(inner.openThread, std::this_thread::get_id());
    inner.release();

    MidiHandle handle = 0;
    EXPECT_EQ(service.open(0, &handle), MidiResult::Ok);
    EXPECT_NE(handle, 0u);
    // A single recorded call means open took the result of the open ahead instead of asking the
    // inner service again.
    ASSERT_EQ(inner.calls.size(), 1u) << "one open, not two";
    EXPECT_EQ(service.sendShortMsg(handle, 0x90), MidiResult::Ok);
    EXPECT_EQ(service.close(handle), MidiResult::Ok);
    EXPECT_FALSE(inner.isOpen());
}

// Start-up gives the worker other work to do first (reading the font
// configuration); it runs there, before the open, and holds nothing else up.
TEST(OpenAheadService, WorkGivenFirstRunsOnTheWorkerBeforeTheOpen)
{
    GatedService inner;
    OpenAheadService service(inner);
    std::thread::id workThread;
    // The 99 makes the check fail if the work never runs.
    std::size_t callsBeforeWork = 99;
    service.openAhead(0, [&] {
        workThread = std::this_thread::get_id();
        callsBeforeWork = inner.calls.size();
    });
    MidiHandle handle = 0;
    EXPECT_EQ(service.open(0, &handle), MidiResult::Ok);
    EXPECT_EQ(callsBeforeWork, 0u);
    // The work and the open ran on the same thread, and it is not the test's.
    EXPECT_EQ(workThread, inner.openThread);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(inner.calls.size(), 1u);
}

TEST(OpenAheadService, AFailedOpenAheadIsReportedByTheOpenThatTakesIt)
{
    GatedService inner;
    inner.openResult = MidiResult::AudioFailed;
    OpenAheadService service(inner);
    service.openAhead(0);
    MidiHandle handle = 0;
    EXPECT_EQ(service.open(0, &handle), MidiResult::AudioFailed);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(service.errorText(MidiResult::AudioFailed), inner.errorText(MidiResult::AudioFailed));
    // Taken once: a later open of the same device asks the service again.
    inner.openResult = MidiResult::Ok;
    EXPECT_EQ(service.open(0, &handle), MidiResult::Ok);
    // The second call is a fresh open on the inner service, made on the calling thread.
    EXPECT_EQ(inner.calls.size(), 2u);
    EXPECT_EQ(inner.openThread, std::this_thread::get_id());
}

TEST(OpenAheadService, ADeviceOpenedAheadThatNobodyTookIsClosed)
{
    GatedService inner;
    {
        OpenAheadService service(inner);
        service.openAhead(0);
    }
    // Destroying the service closed the untaken device, so the calls are the open ahead and then
    // its close.
    ASSERT_EQ(inner.calls.size(), 2u);
    EXPECT_EQ(inner.calls[1].kind, Kind::Close);
    EXPECT_EQ(inner.calls[1].handle, 0x100u) << "the device opened ahead";
    EXPECT_FALSE(inner.isOpen());
}

TEST(OpenAheadService, ADeviceOpenedAheadIsClosedBeforeAnotherOpens)
{
    GatedService inner;
    inner.deviceCount = 3;
    OpenAheadService service(inner);
    service.openAhead(0);
    MidiHandle other = 0;
    EXPECT_EQ(service.open(2, &other), MidiResult::Ok);
    EXPECT_EQ(inner.openThread, std::this_thread::get_id()) << "opened here and now";
    // Opening device 2 first closes the device opened ahead (calls[1]), then opens device 2 on the
    // calling thread (calls[2]).
    ASSERT_EQ(inner.calls.size(), 3u);
    EXPECT_EQ(inner.calls[1].kind, Kind::Close);
    EXPECT_EQ(inner.calls[1].handle, 0x100u);
    EXPECT_EQ(inner.calls[2].kind, Kind::Open);
    EXPECT_EQ(inner.calls[2].device, 2);
    // Clearing the record lets the close's calls be counted alone.
    inner.clear();
    service.close(other);
    ASSERT_EQ(inner.calls.size(), 1u) << "nothing is left to close but the device taken";
}

} // namespace
} // namespace fretlark
