// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "synth/AudioOutput.h"
#include "synth/pulse/BufferGrowth.h"
#include "synth/pulse/PulseAudioOptions.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fretlark {

// Plays an AudioSource through the PulseAudio protocol, which PulseAudio and
// PipeWire's PulseAudio server both speak. One playback stream for the
// session: it asks for a small buffer, grows it whenever the server runs dry
// or nearly so, brings it back down after a calm stretch, lets a note skip the
// silence that waits in the queue, pauses after a while of silence and resumes
// for the next note. When the server goes away the output says so once, keeps
// trying to reach it, and plays again, unasked, as soon as it is back.
//
// Threads: everything that touches libpulse runs on its threaded main loop or
// under that loop's lock; the source is rendered on the loop's thread. The
// only lock taken inside the loop's lock is firstAnswerMutex_, never the other
// way round.
class PulseAudioOutput : public AudioOutput {
public:
    // Starts the connection to the user's sound server (the one libpulse's own
    // configuration names; never one spawned for us) and waits for its first
    // answer. Null only when libpulse itself cannot start; whyNot says why.
    static std::unique_ptr<PulseAudioOutput> connect(
        PulseAudioOptions options, AudioNoticeHandler notices, std::string& whyNot);
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    // Whether a server answered connect(); if not, why (the output still keeps
    // trying in the background).
    bool reached() const;
    std::string problem() const;
    // The sample rate of the server's default sink, 0 when not known. Running
    // the synthesizer at it spares the server a resampler.
    unsigned sinkRate() const;

    // Plays source, which must outlive this output, at the given rate: now if
    // the server is there, otherwise as soon as it comes.
    void start(AudioSource& source, unsigned rate);
    void wake() override;

private:
    PulseAudioOutput(PulseAudioOptions options, AudioNoticeHandler notices);

    // All below run on the loop's thread or under its lock.
    void connectContext();
    void dropContext();
    void scheduleRetry();
    void onContextState();
    void onServerInfo(const pa_server_info* info);
    void onSinkInfo(const pa_sink_info* info, int eol);
    void onServerReady();
    void createStream();
    void dropStream();
    void onStreamState();
    void onWritable(std::size_t bytes);
    void onUnderflow();
    void askForBufferSize();
    double queuedMs() const;
    void skipQueuedSilence();
    void overwriteSilentTail(std::int64_t frames);
    void dropQueue();
    double msOf(std::size_t bytes) const;
    double msOfFrames(std::int64_t frames) const;
    void readGrantedLatency();
    pa_buffer_attr bufferFor(double milliseconds) const;
    void pause();
    void resume();
    void keepTimeWhileSilent();
    void answerFirst(bool reached, std::string problem);

    PulseAudioOptions options_;
    AudioNoticeHandler notices_;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;
    bool running_ = false; // the loop's thread was started
    bool closing_ = false;
    bool serverReady_ = false;
    bool rateKnown_ = false;

    AudioSource* source_ = nullptr;
    unsigned rate_ = 0;
    BufferGrowth growth_;
    double latencyMs_ = 0; // the buffer the server last granted
    std::int64_t silentFrames_ = 0;
    std::uint64_t seenActivity_ = 0;
    std::vector<float> scratch_;

    // Shared with wake() on the synthesizer's caller thread.
    std::atomic<std::uint64_t> activity_ { 0 };
    std::atomic<bool> corked_ { true };
    // Silence at the end of what was written, which a note may skip.
    std::atomic<bool> silenceQueued_ { false };
    std::atomic<unsigned> sinkRate_ { 0 };

    // connect()'s wait for the server's first answer.
    mutable std::mutex firstAnswerMutex_;
    std::condition_variable firstAnswered_;
    bool answered_ = false;
    bool reached_ = false;
    std::string problem_;
};

} // namespace fretlark
