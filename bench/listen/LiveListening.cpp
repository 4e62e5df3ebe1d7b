// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveListening.h"

#include "listen/sources/PulseNoteSource.h"

#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace fretlark::bench {

namespace {

constexpr int kRate = 48000; // the private server's null sink runs at it
constexpr std::size_t kChunk = 480; // 10 ms handed to the server at a time
// The playback stream's buffer: long enough that the writer's wake-ups never
// let it run dry, and it is measured out of the onsets anyway.
constexpr int kBufferMs = 60;
// Silence before the sound, so that the stream is playing (its start-up
// buffer filled) by the time the first marked sample is handed over.
constexpr double kLeadInSeconds = 0.3;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double clockSeconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

struct LiveListening::Parts {
    std::mutex mutex;
    std::vector<Verdict> verdicts;
    std::string gone;
    // The source's thread, learnt from its first reading, for its processor time.
    std::atomic<bool> threadKnown { false };
    clockid_t threadClock {};
    std::unique_ptr<PulseNoteSource> source;
};

std::unique_ptr<LiveListening> LiveListening::open(std::string& whyNot)
{
    auto parts = std::make_unique<Parts>();
    Parts* p = parts.get();
    NoteSourceEvents events;
    events.heard = [p](const HeardNote& note) {
        const double now = steadySeconds();
        std::lock_guard lock(p->mutex);
        p->verdicts.push_back({ note, now });
    };
    events.reading = [p](const PitchReading&) {
        if (p->threadKnown.load(std::memory_order_acquire))
            return;
        if (pthread_getcpuclockid(pthread_self(), &p->threadClock) == 0)
            p->threadKnown.store(true, std::memory_order_release);
    };
    events.gone = [p](const std::string& why) {
        std::lock_guard lock(p->mutex);
        p->gone = why;
    };
    parts->source = PulseNoteSource::open("nullsink.monitor", std::move(events), whyNot);
    if (!parts->source)
        return nullptr;
    // The null sink's monitor sounds silence from the start: the first
    // reading says the record stream runs.
    for (int i = 0; i < 50 && !p->threadKnown.load(std::memory_order_acquire); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!p->threadKnown.load(std::memory_order_acquire)) {
        std::lock_guard lock(p->mutex);
        whyNot = p->gone.empty() ? "nothing heard from nullsink.monitor within 5 s (run under "
                                   "tests/servers/run-with-pulseaudio.sh)"
                                 : p->gone;
        return nullptr;
    }
    return std::unique_ptr<LiveListening>(new LiveListening(std::move(parts)));
}

LiveListening::LiveListening(std::unique_ptr<Parts> parts)
    : parts_(std::move(parts))
{
}

LiveListening::~LiveListening() = default;

int LiveListening::sampleRate() const { return kRate; }

LiveListening::Played LiveListening::play(const std::vector<float>& samples,
    const std::vector<std::size_t>& marks, double tailSeconds, std::string& whyNot)
{
    Played played;
    const pa_sample_spec spec { PA_SAMPLE_FLOAT32NE, kRate, 1 };
    pa_buffer_attr attr {};
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = std::uint32_t(-1);
    attr.tlength = std::uint32_t(kRate * sizeof(float) * kBufferMs / 1000);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "listen_bench", PA_STREAM_PLAYBACK, "nullsink",
        "guitar", &spec, nullptr, &attr, &error);
    if (!stream) {
        whyNot = std::string("cannot play into nullsink: ") + pa_strerror(error);
        return played;
    }
    const double start = steadySeconds();
    const double cpuBefore = clockSeconds(parts_->threadClock);
    {
        std::lock_guard lock(parts_->mutex);
        parts_->verdicts.clear();
    }
    const std::vector<float> leadIn(std::size_t(kLeadInSeconds * kRate), 0.f);
    bool ok = pa_simple_write(stream, leadIn.data(), leadIn.size() * sizeof(float), &error) == 0;

    std::vector<std::size_t> sorted = marks;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> markSeconds(sorted.size());
    std::size_t next = 0;
    for (std::size_t at = 0; ok && at < samples.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (next < sorted.size() && sorted[next] < at + n) {
            // The next sample handed over sounds after all that is queued.
            const pa_usec_t latency = pa_simple_get_latency(stream, &error);
            const double now = steadySeconds();
            for (; next < sorted.size() && sorted[next] < at + n; ++next)
                markSeconds[next]
                    = now + double(latency) * 1e-6 + double(sorted[next] - at) / kRate;
        }
        ok = pa_simple_write(stream, samples.data() + at, n * sizeof(float), &error) == 0;
    }
    if (ok)
        ok = pa_simple_drain(stream, &error) == 0;
    if (!ok)
        whyNot = std::string("playing into nullsink failed: ") + pa_strerror(error);
    pa_simple_free(stream);
    std::this_thread::sleep_for(std::chrono::duration<double>(tailSeconds));

    played.seconds = steadySeconds() - start;
    played.listenCpuSeconds = clockSeconds(parts_->threadClock) - cpuBefore;
    for (std::size_t mark : marks)
        played.markSeconds.push_back(markSeconds[std::size_t(
            std::lower_bound(sorted.begin(), sorted.end(), mark) - sorted.begin())]);
    std::lock_guard lock(parts_->mutex);
    played.verdicts = parts_->verdicts;
    if (whyNot.empty() && !parts_->gone.empty())
        whyNot = "the source went away: " + parts_->gone;
    return played;
}

} // namespace fretlark::bench
