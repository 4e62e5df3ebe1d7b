// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/sources/PulseNoteSource.h"

#include "listen/NoteDetector.h"
#include "platform/ProgramIdentity.h"

#include <pulse/pulseaudio.h>

#include <span>

namespace fretlark {

namespace {

// How often a lost or absent server is looked for again.
constexpr int kRetryMs = 500;
// Rates the detector runs at; a source at another rate is resampled to the first.
constexpr unsigned kRates[] = { 48000, 44100 };

// The reference libpulse returns for an operation is released at once, since nothing here waits on
// its result; a null from a failed call is skipped.
void forget(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

std::string lostText(const std::string& reason)
{
    return "The sound server went away (" + reason
        + "), so the program hears nothing for now. It listens again by itself as soon as the "
          "sound server returns.";
}

// Holds the threaded main loop's lock for a scope. The loop thread runs callbacks with that lock
// held, so code on other threads takes it before touching Loop state.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop)
        : loop_(loop)
    {
        pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

} // namespace

// Everything here runs on the loop's thread or under its lock.
struct PulseNoteSource::Loop {
    std::string sourceName;
    NoteSourceEvents events;
    pa_threaded_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* retry = nullptr;
    // Set only after the thread has started, so the destructor never stops a loop that never ran.
    bool running = false;
    // Set first thing in teardown, so callbacks that still fire neither schedule a retry nor
    // report anything.
    bool closing = false;
    // Makes a lost server give one notice: repeated failures while the server is still absent stay
    // quiet.
    bool served = false; // the server answered since the last loss
    // Never reset, so gone is reported at most once for the life of this Loop.
    bool goneSaid = false;
    std::unique_ptr<NoteDetector> detector;
    // The detector's frame before which nothing is accepted; only moved on.
    std::int64_t ignoredUntil = 0;

    ~Loop()
    {
        // The open failed before a main loop existed, so there is nothing to tear down.
        if (!loop)
            return;
        {
            // Disconnecting only sends a word to the server: nothing waits
            // for an answer, so Quit is immediate even when the server hangs.
            LoopLock lock(loop);
            closing = true;
            dropStream();
            if (retry) {
                api->time_free(retry);
                retry = nullptr;
            }
            dropContext();
        }
        // Stopping waits for the loop thread, which needs the lock, so it comes only after the
        // lock is released.
        if (running)
            pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    void connectContext()
    {
        context = pa_context_new(api, identity::kProgramName);
        // Not being able to make a context is treated like an absent server: try again in
        // kRetryMs.
        if (!context) {
            scheduleRetry();
            return;
        }
        pa_context_set_state_callback(
            context, [](pa_context*, void* self) { static_cast<Loop*>(self)->onContextState(); },
            this);
        // Never spawn a server: the user's session owns it.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            scheduleRetry();
    }

    void dropContext()
    {
        if (!context)
            return;
        // The callback is cleared before disconnecting, so the TERMINATED state this causes never
        // reaches onContextState and schedules a retry.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    void scheduleRetry()
    {
        // At most one timer is pending, and none once closing has begun.
        if (closing || retry)
            return;
        timeval when {};
        pa_gettimeofday(&when);
        pa_timeval_add(&when, pa_usec_t(kRetryMs) * PA_USEC_PER_MSEC);
        retry = api->time_new(
            api, &when,
            [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
                auto* self = static_cast<Loop*>(data);
                // The one-shot timer frees itself inside its own callback and clears retry, so
                // scheduleRetry can arm it again.
                api->time_free(event);
                self->retry = nullptr;
                // Each retry starts from nothing: any old stream and context are dropped before a
                // new connection is made.
                self->dropStream();
                self->dropContext();
                self->connectContext();
            },
            this);
    }

    void onContextState()
    {
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // Marked on READY so that a later failure of this connection gives a notice.
            served = true;
            // Asks for the chosen source by name; the answer comes back in onSourceInfo.
            forget(pa_context_get_source_info_by_name(
                context, sourceName.c_str(),
                [](pa_context*, const pa_source_info* info, int eol, void* self) {
                    static_cast<Loop*>(self)->onSourceInfo(info, eol);
                },
                this));
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            if (closing)
                return;
            // The reason is read before the stream is dropped.
            const std::string reason = pa_strerror(pa_context_errno(context));
            dropStream();
            if (served) {
                served = false;
                if (events.notice)
                    events.notice(lostText(reason));
            }
            scheduleRetry();
            break;
        }
        default:
            break;
        }
    }

    void onSourceInfo(const pa_source_info* info, int eol)
    {
        // The callback comes once per entry and then once at the end of the list; once a stream
        // exists, or while closing, later calls do nothing.
        if (stream || closing)
            return;
        if (!info) {
            // No info at the end of the list, or with an error, means the server has no source of
            // that name.
            if (eol != 0)
                sayGone("the sound server has no source \"" + sourceName + "\" now");
            return;
        }
        // The source's own rate is used when the detector supports it. Any other rate, such as
        // 96000, falls back to 48000 and is resampled by the server.
        unsigned rate = kRates[0];
        for (unsigned each : kRates)
            if (info->sample_spec.rate == each)
                rate = each;
        createStream(rate);
    }

    void sayGone(const std::string& why)
    {
        if (goneSaid)
            return;
        goneSaid = true;
        if (events.gone)
            events.gone(why);
    }

    void createStream(unsigned rate)
    {
        // A detector at the same rate is kept across reconnects, so its frame count and ignore
        // point go on. A new rate needs a new detector, whose frames start at zero, so
        // ignoredUntil starts again too.
        if (!detector || detector->sampleRate() != int(rate)) {
            detector = std::make_unique<NoteDetector>(int(rate));
            ignoredUntil = 0;
        }
        // Mono 32-bit float in the machine's byte order, matching the span that onReadable hands
        // to the detector.
        const pa_sample_spec spec { PA_SAMPLE_FLOAT32NE, rate, 1 };
        stream = pa_stream_new(context, "Listening", &spec, nullptr);
        if (!stream) {
            sayGone(pa_strerror(pa_context_errno(context)));
            return;
        }
        pa_stream_set_state_callback(
            stream, [](pa_stream*, void* self) { static_cast<Loop*>(self)->onStreamState(); },
            this);
        pa_stream_set_read_callback(
            stream,
            [](pa_stream*, std::size_t, void* self) { static_cast<Loop*>(self)->onReadable(); },
            this);
        pa_buffer_attr attr {};
        // −1 leaves a field to the server's default.
        attr.maxlength = std::uint32_t(-1);
        // One fragment holds kFragmentMs of audio: at 48000 Hz that is 192 bytes per millisecond.
        attr.fragsize = std::uint32_t(rate * sizeof(float) * kFragmentMs / 1000);
        attr.tlength = attr.prebuf = attr.minreq = std::uint32_t(-1);
        // A source that goes ends the stream rather than moving it to another
        // microphone the user did not choose.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        // A stream that cannot connect is reported as gone rather than retried.
        if (pa_stream_connect_record(stream, sourceName.c_str(), &attr, flags) < 0)
            sayGone(pa_strerror(pa_context_errno(context)));
    }

    void dropStream()
    {
        if (!stream)
            return;
        // Callbacks are cleared before disconnecting, so none reaches a stream that is being
        // freed.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    void onStreamState()
    {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
            return;
        // With the server still there, the source itself has gone; a lost
        // server is the context's to report.
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY) {
            // The reason is read before the stream is dropped and the gone report goes out.
            const std::string reason = pa_strerror(pa_context_errno(context));
            dropStream();
            sayGone("the source ended (" + reason + ")");
        }
    }

    void onReadable()
    {
        const void* data = nullptr;
        std::size_t bytes = 0;
        // Drains every readable fragment in one callback.
        while (stream && pa_stream_readable_size(stream) > 0) {
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
                return;
            // A hole (data null) is sound the server lost: skipped.
            if (data)
                deliver(detector->feed(
                    std::span(static_cast<const float*>(data), bytes / sizeof(float))));
            // A fragment must be dropped even when it was a hole, or the same hole would be peeked
            // again.
            pa_stream_drop(stream);
        }
    }

    void deliver(const NoteDetector::Events& heard)
    {
        // The notes of a block go out before its pitch reading.
        if (events.heard)
            for (const HeardNote& note : heard.notes)
                events.heard(note);
        if (heard.reading && events.reading)
            events.reading(*heard.reading);
    }
};

std::unique_ptr<PulseNoteSource> PulseNoteSource::open(
    const std::string& sourceName, NoteSourceEvents events, std::string& whyNot)
{
    auto loop = std::make_unique<Loop>();
    loop->sourceName = sourceName;
    loop->events = std::move(events);
    loop->loop = pa_threaded_mainloop_new();
    if (!loop->loop) {
        whyNot = "libpulse could not make its main loop";
        return nullptr;
    }
    loop->api = pa_threaded_mainloop_get_api(loop->loop);
    {
        // The context is connected under the lock even before the thread starts, since its
        // callbacks run on the loop thread once it does.
        LoopLock lock(loop->loop);
        loop->connectContext();
    }
    // Returning here destroys the Loop with running still false, so its destructor frees the loop
    // without stopping it.
    if (pa_threaded_mainloop_start(loop->loop) < 0) {
        whyNot = "libpulse could not start its thread";
        return nullptr;
    }
    loop->running = true;
    return std::unique_ptr<PulseNoteSource>(new PulseNoteSource(std::move(loop)));
}

PulseNoteSource::PulseNoteSource(std::unique_ptr<Loop> loop)
    : loop_(std::move(loop))
{
}

// All teardown happens in Loop's destructor.
PulseNoteSource::~PulseNoteSource() = default;

void PulseNoteSource::ignoreFor(int milliseconds)
{
    // The lock is taken because the detector is fed on the loop thread.
    LoopLock lock(loop_->loop);
    NoteDetector* detector = loop_->detector.get();
    // Until the first stream has made a detector, the request is dropped.
    if (!detector)
        return;
    // Example: 96000 frames fed at 48000 Hz and 250 ms give 96000 + 12000 = 108000.
    const std::int64_t until
        = detector->frames() + std::int64_t(detector->sampleRate()) * milliseconds / 1000;
    // The ignore point only moves later, so a short request never cuts short an earlier, longer
    // one.
    if (until > loop_->ignoredUntil) {
        loop_->ignoredUntil = until;
        detector->ignoreUntil(until);
    }
}

} // namespace fretlark
