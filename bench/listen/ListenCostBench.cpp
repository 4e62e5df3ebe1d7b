// SPDX-License-Identifier: GPL-3.0-or-later
// What listening to a microphone costs: the processor time of the record
// stream and the note detector, as a share of one core, while the source is
// silent and while notes sound into it. Run against a private sound server:
//   tests/servers/run-with-pulseaudio.sh build/default/bench/listen_cost_bench [seconds]
// The notes come from `pacat` playing a plucked tone every half second into
// the null sink, in a process of its own, so that only listening is counted.
#include "listen/sources/PulseNoteSource.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Plucked tones, one every half second, each a decaying sum of harmonics.
std::string writeTones(double seconds)
{
    constexpr int kRate = 48000;
    const int notes[] = { 40, 45, 50, 55, 59, 64, 57, 62 };
    std::vector<float> samples(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        const int n = int(t / 0.5);
        const double local = t - n * 0.5;
        const double f = 440.0 * std::pow(2.0, (notes[n % 8] - 69) / 12.0);
        double s = 0;
        for (int h = 1; h <= 4; ++h)
            s += std::sin(2 * M_PI * f * h * local) / h;
        samples[i] = float(0.3 * s * std::exp(-4 * local));
    }
    char path[] = "/tmp/listen-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    FILE* out = fdopen(fd, "wb");
    std::fwrite(samples.data(), sizeof(float), samples.size(), out);
    std::fclose(out);
    return path;
}

double measure(double seconds, std::atomic<int>& readings)
{
    readings = 0;
    const double before = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return 100.0 * (cpuSeconds() - before) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    std::atomic<int> readings { 0 };
    std::atomic<int> notes { 0 };
    fretlark::NoteSourceEvents events;
    events.heard = [&](const fretlark::HeardNote&) { ++notes; };
    events.reading = [&](const fretlark::PitchReading&) { ++readings; };
    events.gone
        = [](const std::string& why) { std::fprintf(stderr, "source gone: %s\n", why.c_str()); };
    std::string whyNot;
    auto source = fretlark::PulseNoteSource::open("nullsink.monitor", events, whyNot);
    if (!source) {
        std::fprintf(stderr, "cannot listen: %s\n", whyNot.c_str());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the stream starts

    const double silent = measure(seconds, readings);
    std::printf("silence:  %5.2f %% of a core  (%d readings/s)\n", silent, int(readings / seconds));

    const std::string tones = writeTones(seconds + 1);
    const std::string command = "pacat --device=nullsink --format=float32le --rate=48000 "
                                "--channels=1 --raw '"
        + tones + "' &";
    if (tones.empty() || std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "cannot play the tones\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    notes = 0;
    const double playing = measure(seconds, readings);
    std::printf("notes:    %5.2f %% of a core  (%d readings/s, %d notes heard of %d played)\n",
        playing, int(readings / seconds), notes.load(), int(seconds / 0.5));
    std::remove(tones.c_str());
    return 0;
}
