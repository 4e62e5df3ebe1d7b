// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/pulse/PulseAudioOutput.h"

#include "platform/ProgramIdentity.h"

#include <array>
#include <chrono>

namespace fretlark {

namespace {

constexpr const char* kClientName = identity::kProgramName;
constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = kChannels * sizeof(float);

// What a sink may have taken from the stream ahead of playing it, at most
// (PipeWire's default quantum is about 21 ms).
constexpr double kSinkAheadMs = 50;
// A silent tail shorter than this is left in place: overwriting it would
// save the next note less than it costs.
constexpr double kShortestSkipMs = 5;

// How often a lost or absent server is looked for again.
constexpr int kRetryMs = 500;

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

void forget(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string lostText(const std::string& reason)
{
    return "The sound server went away (" + reason
        + "), so the built-in synthesizer is silent for now. Its sound comes back by itself as "
          "soon as the sound server returns.";
}

} // namespace

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::connect(
    PulseAudioOptions options, AudioNoticeHandler notices, std::string& whyNot)
{
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput(options, std::move(notices)));
    output->loop_ = pa_threaded_mainloop_new();
    if (!output->loop_) {
        whyNot = "libpulse could not make its main loop";
        return nullptr;
    }
    output->api_ = pa_threaded_mainloop_get_api(output->loop_);
    {
        LoopLock lock(output->loop_);
        output->connectContext();
    }
    if (pa_threaded_mainloop_start(output->loop_) < 0) {
        whyNot = "libpulse could not start its thread";
        return nullptr;
    }
    output->running_ = true;

    std::unique_lock lock(output->firstAnswerMutex_);
    if (!output->firstAnswered_.wait_for(
            lock, options.connectTimeout, [&] { return output->answered_; })) {
        output->problem_ = "no answer from the sound server within "
            + std::to_string(options.connectTimeout.count()) + " ms";
    }
    return output;
}

PulseAudioOutput::PulseAudioOutput(PulseAudioOptions options, AudioNoticeHandler notices)
    : options_(options)
    , notices_(std::move(notices))
    , growth_(double(options.startLatency.count()))
{
}

PulseAudioOutput::~PulseAudioOutput()
{
    if (!loop_)
        return;
    {
        // Disconnecting only sends a word to the server; nothing here waits
        // for it, so the close is immediate even when the server hangs.
        LoopLock lock(loop_);
        closing_ = true;
        dropStream();
        if (retry_) {
            api_->time_free(retry_);
            retry_ = nullptr;
        }
        dropContext();
    }
    if (running_)
        pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseAudioOutput::reached() const
{
    std::lock_guard lock(firstAnswerMutex_);
    return reached_;
}

std::string PulseAudioOutput::problem() const
{
    std::lock_guard lock(firstAnswerMutex_);
    return problem_;
}

unsigned PulseAudioOutput::sinkRate() const { return sinkRate_.load(); }

void PulseAudioOutput::start(AudioSource& source, unsigned rate)
{
    LoopLock lock(loop_);
    source_ = &source;
    rate_ = rate;
    if (serverReady_ && !stream_)
        createStream();
}

void PulseAudioOutput::wake()
{
    // Paired with pause(): it sets corked_ and then reads activity_, this
    // counts the activity and then reads corked_, so one of the two sees the
    // other and a note never meets a stream that has just been paused.
    activity_.fetch_add(1);
    if (!corked_.load() && !silenceQueued_.load())
        return;
    LoopLock lock(loop_);
    if (corked_.load())
        resume();
    else
        skipQueuedSilence();
}

void PulseAudioOutput::answerFirst(bool reached, std::string problem)
{
    {
        std::lock_guard lock(firstAnswerMutex_);
        if (answered_)
            return;
        answered_ = true;
        reached_ = reached;
        problem_ = std::move(problem);
    }
    firstAnswered_.notify_all();
}

void PulseAudioOutput::connectContext()
{
    context_ = pa_context_new(api_, kClientName);
    if (!context_) {
        answerFirst(false, "libpulse could not make a connection");
        scheduleRetry();
        return;
    }
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* self) { static_cast<PulseAudioOutput*>(self)->onContextState(); },
        this);
    // Never spawn a server of our own: the user's session owns the sound
    // server, and one spawned by a program that then quits helps nobody.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        const std::string reason = pa_strerror(pa_context_errno(context_));
        answerFirst(false, reason);
        scheduleRetry();
    }
}

void PulseAudioOutput::dropContext()
{
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void PulseAudioOutput::scheduleRetry()
{
    if (closing_ || retry_)
        return;
    timeval when {};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(kRetryMs) * PA_USEC_PER_MSEC);
    retry_ = api_->time_new(
        api_, &when,
        [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
            auto* self = static_cast<PulseAudioOutput*>(data);
            api->time_free(event);
            self->retry_ = nullptr;
            self->keepTimeWhileSilent();
            self->dropStream();
            self->dropContext();
            self->serverReady_ = false;
            self->connectContext();
        },
        this);
}

void PulseAudioOutput::keepTimeWhileSilent()
{
    // With no server nothing renders, and FluidSynth would keep every voice
    // that ended meanwhile. Letting its clock run in the void, only while a
    // voice sounds, lets them end as they would have.
    if (!source_ || !source_->sounding())
        return;
    const int frames = static_cast<int>(rate_ * kRetryMs / 1000);
    scratch_.resize(std::size_t(frames) * kChannels);
    source_->renderInterleaved(scratch_.data(), frames);
}

void PulseAudioOutput::onContextState()
{
    switch (pa_context_get_state(context_)) {
    case PA_CONTEXT_READY:
        if (rateKnown_) {
            onServerReady();
        } else {
            forget(pa_context_get_server_info(
                context_,
                [](pa_context*, const pa_server_info* info, void* self) {
                    static_cast<PulseAudioOutput*>(self)->onServerInfo(info);
                },
                this));
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        if (closing_)
            return;
        const std::string reason = pa_strerror(pa_context_errno(context_));
        dropStream();
        answerFirst(false, reason);
        if (serverReady_) {
            serverReady_ = false;
            if (notices_)
                notices_(lostText(reason));
        }
        scheduleRetry();
        break;
    }
    default:
        break;
    }
}

void PulseAudioOutput::onServerInfo(const pa_server_info* info)
{
    if (info && info->default_sink_name && context_) {
        forget(pa_context_get_sink_info_by_name(
            context_, info->default_sink_name,
            [](pa_context*, const pa_sink_info* sink, int eol, void* self) {
                static_cast<PulseAudioOutput*>(self)->onSinkInfo(sink, eol);
            },
            this));
        return;
    }
    if (info)
        sinkRate_ = info->sample_spec.rate;
    rateKnown_ = true;
    onServerReady();
}

void PulseAudioOutput::onSinkInfo(const pa_sink_info* info, int eol)
{
    if (info) {
        sinkRate_ = info->sample_spec.rate;
        return;
    }
    if (eol == 0)
        return;
    rateKnown_ = true; // also when the sink could not be asked: it does not matter then
    onServerReady();
}

void PulseAudioOutput::onServerReady()
{
    if (serverReady_)
        return;
    serverReady_ = true;
    answerFirst(true, {});
    if (source_ && !stream_)
        createStream();
}

double PulseAudioOutput::msOf(std::size_t bytes) const
{
    return msOfFrames(std::int64_t(bytes / kFrameBytes));
}

double PulseAudioOutput::msOfFrames(std::int64_t frames) const
{
    return 1000.0 * double(frames) / rate_;
}

pa_buffer_attr PulseAudioOutput::bufferFor(double milliseconds) const
{
    // As the reference client does: ask for the total latency only, and let
    // the server choose the rest around it (PA_STREAM_ADJUST_LATENCY).
    pa_buffer_attr attr {};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(milliseconds * rate_ / 1000) * kFrameBytes;
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    return attr;
}

void PulseAudioOutput::createStream()
{
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, rate_, kChannels };
    stream_ = pa_stream_new(context_, kClientName, &format, nullptr);
    if (!stream_) {
        scheduleRetry();
        return;
    }
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream*, void* self) { static_cast<PulseAudioOutput*>(self)->onStreamState(); },
        this);
    pa_stream_set_write_callback(
        stream_,
        [](pa_stream*, std::size_t bytes, void* self) {
            static_cast<PulseAudioOutput*>(self)->onWritable(bytes);
        },
        this);
    pa_stream_set_underflow_callback(
        stream_,
        [](pa_stream*, void* self) { static_cast<PulseAudioOutput*>(self)->onUnderflow(); }, this);

    // The stream starts paused; the first note, or a voice that still sounds
    // after a return of the server, starts it.
    corked_ = true;
    silentFrames_ = 0;
    seenActivity_ = activity_.load();
    const pa_buffer_attr attr = bufferFor(growth_.requestMs());
    growth_.queueEmptiedOnPurpose(nowMs());
    // The server's timing, kept up to date and interpolated, tells how much of
    // what was written is still to be played: a note skips the silence in it.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY
        | PA_STREAM_START_CORKED | PA_STREAM_NOT_MONOTONIC | PA_STREAM_INTERPOLATE_TIMING
        | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        dropStream();
        scheduleRetry();
    }
}

void PulseAudioOutput::dropStream()
{
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    if (pa_stream_get_state(stream_) == PA_STREAM_READY
        || pa_stream_get_state(stream_) == PA_STREAM_CREATING)
        pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    corked_ = true;
    silenceQueued_ = false;
}

void PulseAudioOutput::onStreamState()
{
    switch (pa_stream_get_state(stream_)) {
    case PA_STREAM_READY:
        readGrantedLatency();
        if (activity_.load() != seenActivity_ || source_->sounding())
            resume();
        break;
    case PA_STREAM_FAILED:
        // The server is there but refused or dropped the stream (its sink
        // went away, say): make it anew a little later.
        dropStream();
        scheduleRetry();
        break;
    default:
        break;
    }
}

void PulseAudioOutput::onWritable(std::size_t bytes)
{
    if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_)) {
        // What the server still holds of the buffer it keeps: how close the
        // delay before this request came to a gap.
        const double grantedMs = msOf(granted->tlength);
        const double now = nowMs();
        if (growth_.onRequest(grantedMs - msOf(bytes), grantedMs, now) || growth_.settle(now))
            askForBufferSize();
    }
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        std::size_t chunk = bytes;
        if (pa_stream_begin_write(stream_, &data, &chunk) < 0 || !data)
            return;
        chunk -= chunk % kFrameBytes;
        source_->renderInterleaved(
            static_cast<float*>(data), static_cast<int>(chunk / kFrameBytes));
        if (pa_stream_write(stream_, data, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= chunk;

        const std::uint64_t activity = activity_.load();
        if (activity != seenActivity_ || source_->sounding()) {
            seenActivity_ = activity;
            silentFrames_ = 0;
        } else {
            silentFrames_ += std::int64_t(chunk / kFrameBytes);
        }
    }
    silenceQueued_ = msOfFrames(silentFrames_) >= kShortestSkipMs;
    if (silentFrames_ >= std::int64_t(rate_) * options_.idlePause.count() / 1000)
        pause();
}

double PulseAudioOutput::queuedMs() const
{
    // How long until a sample written now is heard: all that waits at the
    // server, its sink's share included.
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &latency, &negative) == 0)
        return negative ? 0 : double(latency) / 1000;
    // Before the server's first timing: at most the granted buffer plus what
    // its sink has taken ahead, twice the buffer and a little more.
    return 2 * latencyMs_ + kSinkAheadMs;
}

void PulseAudioOutput::skipQueuedSilence()
{
    // A note need not wait behind silence. Silence alone in the queue is
    // thrown away, and the server asks at once for sound that starts with the
    // note; a silent tail behind sound still to be played is written over
    // with the note. Sound already in the queue always plays whole.
    silenceQueued_ = false;
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    const double silentMs = msOfFrames(silentFrames_);
    const double queued = queuedMs();
    if (silentMs >= queued + kShortestSkipMs) {
        dropQueue();
        return;
    }
    // What the sink may already have taken of the queue stays as it is.
    const double overwriteMs = std::min(silentMs, queued - kSinkAheadMs);
    if (overwriteMs >= kShortestSkipMs)
        overwriteSilentTail(std::int64_t(overwriteMs * rate_ / 1000));
}

void PulseAudioOutput::overwriteSilentTail(std::int64_t frames)
{
    // The note, rendered now, goes where the silence began: the write starts
    // that far back from the end of what was written and ends where it ended,
    // so the server's queue keeps its length and nothing after it moves.
    std::int64_t offset = -frames * std::int64_t(kFrameBytes);
    std::size_t bytes = std::size_t(frames) * kFrameBytes;
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        std::size_t chunk = bytes;
        if (pa_stream_begin_write(stream_, &data, &chunk) < 0 || !data)
            break;
        chunk = std::min(chunk - chunk % kFrameBytes, bytes);
        source_->renderInterleaved(
            static_cast<float*>(data), static_cast<int>(chunk / kFrameBytes));
        if (pa_stream_write(stream_, data, chunk, nullptr, offset, PA_SEEK_RELATIVE) < 0)
            break;
        bytes -= chunk;
        offset = 0;
    }
    silentFrames_ = 0;
    seenActivity_ = activity_.load();
}

void PulseAudioOutput::dropQueue()
{
    growth_.queueEmptiedOnPurpose(nowMs());
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    silenceQueued_ = false;
    silentFrames_ = 0;
    seenActivity_ = activity_.load();
}

void PulseAudioOutput::pause()
{
    if (corked_.load())
        return;
    corked_ = true;
    if (activity_.load() != seenActivity_) {
        corked_ = false; // a note came in meanwhile
        silentFrames_ = 0;
        return;
    }
    forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
}

void PulseAudioOutput::resume()
{
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return; // the stream's READY state resumes it
    // The calm of the pause counts: the buffer comes down by what it owes.
    if (growth_.settle(nowMs()))
        askForBufferSize();
    // What was written before the pause is silence, or the tail of a note
    // long gone: dropped, so that the new note plays at once.
    dropQueue();
    forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
    corked_ = false;
}

void PulseAudioOutput::onUnderflow()
{
    if (growth_.onUnderflow(nowMs()))
        askForBufferSize();
}

void PulseAudioOutput::askForBufferSize()
{
    const pa_buffer_attr attr = bufferFor(growth_.requestMs());
    forget(pa_stream_set_buffer_attr(
        stream_, &attr,
        [](pa_stream*, int, void* self) {
            static_cast<PulseAudioOutput*>(self)->readGrantedLatency();
        },
        this));
}

void PulseAudioOutput::readGrantedLatency()
{
    if (!stream_)
        return;
    if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_))
        latencyMs_ = msOf(granted->tlength);
}

} // namespace fretlark
