// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the built-in synthesizer as the program uses it: how long device
// 0 takes to open, what one short message costs, how much memory the open
// synthesizer holds and how much processor it takes while nothing sounds.
// Needs a working audio output; without a sound server, run it through
// tests/servers/run-with-pulseaudio.sh.
#include "midi/MIDI_OUT.h"
#include "midi/service/RtMidiPortList.h"
#include "midi/service/SystemMidiService.h"
#include "synth/BuiltinSynth.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using fretlark::MidiHandle;
using fretlark::MidiResult;

// Prints a box instead of showing it: the benchmark has no window.
class PrintingMessageBox : public fretlark::MessageBoxSink {
public:
    int shown = 0;
    void showMessage(std::string_view caption, std::string_view text) override
    {
        ++shown;
        std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
            text.data());
    }
};

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * double(values.size() - 1))];
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main()
{
    constexpr int kOpens = 10;
    constexpr int kSends = 400;
    constexpr int kIdleSeconds = 5;

    fretlark::SystemMidiService service(
        fretlark::BuiltinSynth::opener({}), std::make_unique<fretlark::RtMidiPortList>());
    PrintingMessageBox boxes;
    fretlark::MIDI_OUT port(service, boxes);

    // The program's own start-up: one open of device 0 in a fresh process.
    const long residentBefore = residentKiB();
    const auto coldStart = Clock::now();
    port.OpenOutputPort(0);
    const double coldOpenMs = milliseconds(Clock::now() - coldStart);
    if (!port.isOpen())
        return 1;
    std::printf("resident memory:    %.1f MiB with device 0 open (%.1f MiB before opening)\n",
        double(residentKiB()) / 1024, double(residentBefore) / 1024);

    port.SendShortMsg(0xC0, 29, 0); // Overdrive Guitar, as at start-up
    // One note first, so that the output's stream is playing when the
    // messages are timed.
    port.SendShortMsg(0x90, 64, 127);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    port.SendShortMsg(0x90, 64, 0);
    std::vector<double> sendUs;
    for (int i = 0; i < kSends; ++i) {
        // Note on and off in turn at a brisk playing pace: faster than that,
        // FluidSynth's queue towards its audio thread overflows.
        const int velocity = i % 2 == 0 ? 127 : 0;
        const auto start = Clock::now();
        port.SendShortMsg(0x90, 40 + (i / 2) % 37, velocity);
        sendUs.push_back(milliseconds(Clock::now() - start) * 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("one SendShortMsg:   median %.1f us, 99th percentile %.1f us (%d note on/off)\n",
        percentile(sendUs, 0.5), percentile(sendUs, 0.99), kSends);
    std::printf("  after the notes:  %.1f MiB resident\n", double(residentKiB()) / 1024);

    // End whatever still sounds, so that nothing is left to FluidSynth's
    // bookkeeping, and give the output time to pause its stream.
    port.SendShortMsg(0xB0, 123, 0);
    port.SendShortMsg(0xB0, 120, 0);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double cpuStart = processorSeconds();
    const auto wallStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    const double share = (processorSeconds() - cpuStart)
        / std::chrono::duration<double>(Clock::now() - wallStart).count();
    std::printf("idle processor:     %.1f%% of one core over %d s of silence "
                "(this process; the sound server's share not included)\n",
        share * 100, kIdleSeconds);
    port.CloseOutputPort();

    std::vector<double> openMs, closeMs;
    for (int i = 0; i < kOpens; ++i) {
        MidiHandle handle = 0;
        const auto start = Clock::now();
        const MidiResult result = service.open(0, &handle);
        const auto opened = Clock::now();
        if (result != MidiResult::Ok)
            return 1;
        service.close(handle);
        openMs.push_back(milliseconds(opened - start));
        closeMs.push_back(milliseconds(Clock::now() - opened));
    }
    std::printf("open device 0:      median %.1f ms of %d, slowest %.1f ms; "
                "%.1f ms the first time in the process\n",
        percentile(openMs, 0.5), kOpens, percentile(openMs, 1.0), coldOpenMs);
    std::printf("close device 0:     median %.1f ms\n", percentile(closeMs, 0.5));
    return boxes.shown == 0 ? 0 : 1;
}
