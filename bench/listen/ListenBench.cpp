// SPDX-License-Identifier: GPL-3.0-or-later
// How well the note detector hears a guitar: each of the 78 fret keys
// rendered by FluidSynth with FluidR3 on six guitar programs, 1.5 s apart in a
// shuffled order, with white noise and 50 Hz hum at 30 and 15 dB below the
// note, fed to NoteDetector in 10 ms blocks as a capture stream delivers them.
// Prints per program and noise: exact pitches, octave errors, wrong notes,
// misses and extra verdicts, the time from the note's start to its verdict,
// false verdicts over a minute of noise alone and of speech, and the
// processor it takes. The options change the detector's settings, to tune
// them:
//   listen_bench [--programs 24,25] [--snr 30,15] [--stable-hops 12] [--list] ...
// (--help lists them all; the defaults are DetectorSettings').
// With --live the same sounds are played in real time into a private sound
// server's null sink and heard by the program's own PulseNoteSource on its
// monitor, with the program's settings; times are then on the wall clock:
//   tests/servers/run-with-pulseaudio.sh build/default/bench/listen_bench --live
//       [--programs 25,29] [--keys 26] [--seconds-per-note 1.5] [--alone-seconds 60]
#include "listen/NoteDetector.h"

#include "GuitarRender.h"
#include "LiveListening.h"
#include "Signals.h"
#include "SpeechRecording.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace fretlark;

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 480;

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[std::size_t(fraction * double(values.size() - 1) + 0.5)];
}

double rms(const float* samples, std::size_t n)
{
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(std::max<std::size_t>(n, 1)));
}

// What was heard of a sound, in seconds from a common start: when each
// marked sample sounded and when each verdict came.
struct Run {
    std::vector<HeardNote> notes;
    std::vector<double> noteSeconds;
    std::vector<double> markSeconds;
    double cpuSeconds = 0; // of listening alone
    double seconds = 0; // of sound
    std::string failed; // the live run broke off
};

Run detect(const std::vector<float>& samples, const std::vector<std::size_t>& marks,
    const DetectorSettings& settings)
{
    Run run;
    NoteDetector detector(kRate, settings);
    const double start = threadSeconds();
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        auto events
            = detector.feed(std::span(samples).subspan(at, std::min(kBlock, samples.size() - at)));
        run.notes.insert(run.notes.end(), events.notes.begin(), events.notes.end());
    }
    run.cpuSeconds = threadSeconds() - start;
    run.seconds = double(samples.size()) / kRate;
    for (const HeardNote& n : run.notes)
        run.noteSeconds.push_back(double(n.acceptedFrame) / kRate);
    for (std::size_t m : marks)
        run.markSeconds.push_back(double(m) / kRate);
    return run;
}

// The verdict's time is when PulseNoteSource reported it; a mark's, when the
// sample was handed to the server plus the playback stream's latency then.
Run listenLive(bench::LiveListening& live, const std::vector<float>& samples,
    const std::vector<std::size_t>& marks)
{
    Run run;
    const auto played = live.play(samples, marks, 0.5, run.failed);
    run.cpuSeconds = played.listenCpuSeconds;
    run.seconds = played.seconds;
    run.markSeconds = played.markSeconds;
    for (const auto& v : played.verdicts) {
        run.notes.push_back(v.note);
        run.noteSeconds.push_back(v.seconds);
    }
    return run;
}

// White noise and hum in equal parts, at the given RMS.
void addNoise(
    std::vector<float>& into, std::size_t from, std::size_t to, double noiseRms, std::uint32_t seed)
{
    std::vector<float> part(to - from, 0.f);
    test::addNoise(part, noiseRms / std::sqrt(2.0), seed);
    std::vector<float> hum(to, 0.f);
    test::addHum(hum, noiseRms / std::sqrt(2.0), kRate);
    for (std::size_t i = from; i < to; ++i)
        into[i] += part[i - from] + hum[i];
}

struct Score {
    int exact = 0, octave = 0, wrong = 0, missed = 0, extra = 0, lowOctave = 0;
    std::vector<double> latencyMs, lowLatencyMs;
    std::map<std::string, int> mistakes;
};

// Each verdict belongs to the note sounding when it came: from the note's
// first sample (run.markSeconds) to the next note's, or slotSeconds for the last.
Score score(const std::vector<int>& keys, const Run& run, double slotSeconds)
{
    Score s;
    auto after = [&](std::size_t i) {
        return i ? " (after " + std::to_string(keys[i - 1]) + ")" : std::string();
    };
    const auto& starts = run.markSeconds;
    std::vector<std::vector<std::size_t>> bySlot(keys.size());
    for (std::size_t v = 0; v < run.notes.size(); ++v) {
        const double t = run.noteSeconds[v];
        const auto slot
            = std::size_t(std::upper_bound(starts.begin(), starts.end(), t) - starts.begin());
        if (slot == 0 || t >= starts[slot - 1] + slotSeconds)
            ++s.extra;
        else
            bySlot[slot - 1].push_back(v);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int want = keys[i];
        const bool lowStrings = want < 50; // open 6th and 5th strings' frets
        if (bySlot[i].empty()) {
            ++s.missed;
            s.mistakes["miss " + std::to_string(want)]++;
            continue;
        }
        s.extra += int(bySlot[i].size()) - 1;
        const HeardNote& n = run.notes[bySlot[i].front()];
        const double latency = (run.noteSeconds[bySlot[i].front()] - starts[i]) * 1000;
        s.latencyMs.push_back(latency);
        if (lowStrings)
            s.lowLatencyMs.push_back(latency);
        if (latency > 200)
            s.mistakes["slow " + std::to_string(want)]++;
        if (n.midiNote == want)
            ++s.exact;
        else if ((n.midiNote - want) % 12 == 0) {
            ++s.octave;
            s.lowOctave += lowStrings;
            s.mistakes[std::to_string(want) + "->" + std::to_string(n.midiNote) + after(i)]++;
        } else {
            ++s.wrong;
            s.mistakes[std::to_string(want) + "->" + std::to_string(n.midiNote) + after(i)]++;
        }
    }
    return s;
}

std::vector<int> parseList(const char* text)
{
    std::vector<int> out;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        out.push_back(int(std::strtol(p, &end, 10)));
        p = *end ? end + 1 : end;
    }
    return out;
}

// Keys spread evenly over the neck's 78, the lowest (E2) always among them.
std::vector<int> someKeys(std::vector<int> keys, int count)
{
    std::sort(keys.begin(), keys.end());
    if (count <= 0 || count >= int(keys.size()))
        return keys;
    std::vector<int> some;
    for (int i = 0; i < count; ++i)
        some.push_back(keys[std::size_t(i) * keys.size() / std::size_t(count)]);
    return some;
}

} // namespace

int main(int argc, char** argv)
{
    DetectorSettings settings;
    std::vector<int> programs { 24, 25, 26, 27, 29, 30 };
    std::vector<int> snrs { 30, 15 };
    bool list = false;
    bool live = false;
    bool tuned = false; // a detector setting was given
    int keyCount = 78;
    double slot = 1.5; // seconds per note
    double alone = 60; // seconds of noise alone, and of speech
    std::size_t shift = 0; // samples of silence before the notes
    std::vector<std::string> keep; // the methods' names outlive settings' pointers
    keep.reserve(8);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&] {
            ++i;
            tuned = true;
            return std::atof(v);
        };
        if (a == "--list") {
            list = true;
            continue;
        }
        if (a == "--live") {
            live = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::printf(
                "usage: listen_bench [--list] [--live] [--programs 24,25,...] [--snr 30,15] "
                "[--keys N]\n"
                "  [--seconds-per-note S] [--alone-seconds S] [--shift SAMPLES] [--frame-seconds "
                "S]\n"
                "  [--hops-per-frame N] [--stable-hops N] [--tolerance-cents C] [--confidence C]\n"
                "  [--low-note-widening W] [--level-range-db D]\n"
                "  [--pitch-method yinfast|yin|yinfft|...] [--pitch-tolerance T]\n"
                "  [--onset-method energy|hfc|specflux|...] [--onset-threshold T] [--silence-db "
                "D]\n"
                "--list prints each program's mistakes and slow notes; --live plays the sound in "
                "real time\n"
                "into the null sink of a private server (tests/servers/run-with-pulseaudio.sh) and "
                "hears it\n"
                "through PulseNoteSource with the program's settings; --keys N takes N keys spread "
                "over the\n"
                "neck; --shift begins the notes that many samples later (where the hops fall\n"
                "changes what a borderline note gives, as where a live stream begins does); the "
                "rest set the detector.\n");
            return 0;
        }
        if (!v) {
            std::fprintf(stderr, "%s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--programs")
            programs = parseList(argv[++i]);
        else if (a == "--snr")
            snrs = parseList(argv[++i]);
        else if (a == "--keys")
            keyCount = std::atoi(argv[++i]);
        else if (a == "--seconds-per-note")
            slot = std::atof(argv[++i]);
        else if (a == "--shift")
            shift = std::size_t(std::atoi(argv[++i]));
        else if (a == "--alone-seconds")
            alone = std::atof(argv[++i]);
        else if (a == "--frame-seconds")
            settings.frameSeconds = number();
        else if (a == "--hops-per-frame")
            settings.hopsPerFrame = int(number());
        else if (a == "--stable-hops")
            settings.stableHops = int(number());
        else if (a == "--tolerance-cents")
            settings.toleranceCents = number();
        else if (a == "--confidence")
            settings.minConfidence = number();
        else if (a == "--onset-threshold")
            settings.onsetThreshold = number();
        else if (a == "--silence-db")
            settings.silenceDb = number();
        else if (a == "--low-note-widening")
            settings.lowNoteWidening = number();
        else if (a == "--level-range-db")
            settings.maxLevelRangeDb = number();
        else if (a == "--pitch-tolerance")
            settings.pitchTolerance = number();
        else if (a == "--pitch-method") {
            settings.pitchMethod = keep.emplace_back(argv[++i]).c_str();
            tuned = true;
        } else if (a == "--onset-method") {
            settings.onsetMethod = keep.emplace_back(argv[++i]).c_str();
            tuned = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (!(slot >= 0.5 && slot <= 10) || keyCount < 1 || !(alone >= 0 && alone <= 600)) {
        std::fprintf(stderr,
            "--seconds-per-note takes 0.5 to 10, --keys at least 1, --alone-seconds 0 to 600\n");
        return 2;
    }
    if (live && tuned) {
        std::fprintf(stderr, "--live hears with the program's own settings: no detector options\n");
        return 2;
    }
    const double held = slot - 0.2; // then the key is let go

    const auto soundFont = test::GuitarRender::fluidR3();
    if (!soundFont) {
        std::fprintf(stderr, "FluidR3_GM.sf2 is not installed (package fluid-soundfont-gm)\n");
        return 1;
    }
    test::GuitarRender render(kRate, *soundFont);

    // The 78 fret keys: six strings in standard tuning, open to fret 12.
    std::vector<int> keys;
    for (int open : { 40, 45, 50, 55, 59, 64 })
        for (int fret = 0; fret <= 12; ++fret)
            keys.push_back(open + fret);
    keys = someKeys(keys, keyCount);
    std::mt19937 shuffle(2512);
    std::shuffle(keys.begin(), keys.end(), shuffle);
    std::vector<std::size_t> noteStarts;
    for (std::size_t i = 0; i < keys.size(); ++i)
        noteStarts.push_back(std::size_t(double(i) * slot * kRate));

    std::optional<NoteDetector> probe;
    try {
        probe.emplace(kRate, settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::unique_ptr<bench::LiveListening> player;
    if (live) {
        std::string whyNot;
        player = bench::LiveListening::open(whyNot);
        if (!player) {
            std::fprintf(stderr, "cannot listen live: %s\n", whyNot.c_str());
            return 1;
        }
    }
    auto hear = [&](const std::vector<float>& samples, const std::vector<std::size_t>& marks) {
        return live ? listenLive(*player, samples, marks) : detect(samples, marks, settings);
    };

    std::printf("detector at %d Hz: %s pitch over %d-sample frames, hop %d (%.1f ms), %d hops "
                "(%.0f ms) within "
                "+-%.0f cents, confidence >= %.2f, onsets %s at %.2f, silence %.0f dB\n",
        kRate, settings.pitchMethod, probe->frameSize(), probe->hopSize(),
        1000.0 * probe->hopSize() / kRate, settings.stableHops,
        1000.0 * probe->hopSize() * settings.stableHops / kRate, settings.toleranceCents,
        settings.minConfidence, settings.onsetMethod, settings.onsetThreshold, settings.silenceDb);
    if (live)
        std::printf("live: played in real time into nullsink, heard by PulseNoteSource on "
                    "nullsink.monitor; %zu keys, %.2f s each; times on the wall clock from the "
                    "note's first sample sounding (handed to the server + its reported latency) "
                    "to the verdict's callback; CPU is the source's thread\n",
            keys.size(), slot);
    std::printf("%-8s %4s %7s %6s %6s %6s %6s %9s %9s %12s %6s\n", "program", "SNR", "exact",
        "octave", "wrong", "missed", "extra", "median ms", "p95 ms", "6th/5th p95", "CPU %");

    double cpuSeconds = 0, audioSeconds = 0;
    std::vector<double> noteRms;
    for (int program : programs) {
        std::vector<test::GuitarRender::Note> notes;
        for (std::size_t i = 0; i < keys.size(); ++i)
            notes.push_back({ double(i) * slot, keys[i], held, 100 });
        const auto clean = render.render(program, notes, double(keys.size()) * slot);
        for (int snr : snrs) {
            auto noisy = clean;
            if (snr < 100) {
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    const auto from = noteStarts[i];
                    const auto to
                        = std::min(noisy.size(), std::size_t(double(i + 1) * slot * kRate));
                    // The note's level while it sounds, before it is let go.
                    const double level = rms(clean.data() + from, std::size_t(held * kRate));
                    if (snr == snrs.front())
                        noteRms.push_back(level);
                    addNoise(noisy, from, to, level * std::pow(10.0, -snr / 20.0),
                        std::uint32_t(program * 1000 + i));
                }
            }
            if (shift > 0) {
                noisy.insert(noisy.begin(), shift, 0.f);
                for (auto& start : noteStarts)
                    start += shift;
            }
            const Run run = hear(noisy, noteStarts);
            if (shift > 0)
                for (auto& start : noteStarts)
                    start -= shift;
            if (!run.failed.empty()) {
                std::fprintf(stderr, "%s\n", run.failed.c_str());
                return 1;
            }
            cpuSeconds += run.cpuSeconds;
            audioSeconds += run.seconds;
            const Score s = score(keys, run, slot);
            const double n = double(keys.size());
            std::printf("%-8d %4d %6.1f%% %6d %6d %6d %6d %9.0f %9.0f %12.0f %5.2f%%\n", program,
                snr, 100.0 * s.exact / n, s.octave, s.wrong, s.missed, s.extra,
                percentile(s.latencyMs, 0.5), percentile(s.latencyMs, 0.95),
                percentile(s.lowLatencyMs, 0.95), 100 * run.cpuSeconds / run.seconds);
            if (list && !s.mistakes.empty()) {
                std::printf("   ");
                for (const auto& [what, count] : s.mistakes)
                    std::printf(" %s x%d", what.c_str(), count);
                std::printf("\n");
            }
            if (s.lowOctave)
                std::printf("    %d octave errors on the 6th and 5th strings\n", s.lowOctave);
            std::fflush(stdout);
        }
    }

    // Noise alone at the level that gives a typical note 15 dB, and speech at
    // a typical note's level, alone and with that noise (live: alone only, to
    // keep the run short).
    const double typical = noteRms.empty() ? 0.05 : percentile(noteRms, 0.5);
    const double noiseRms = typical * std::pow(10.0, -15 / 20.0);
    // Offline, the same sound is heard four times, begun at four places
    // within a hop: whether a glide settles into a verdict can hang on where
    // the hops fall, and a live stream starts wherever it starts.
    const std::vector<std::size_t> shifts
        = live ? std::vector<std::size_t> { 0 } : std::vector<std::size_t> { 0, 67, 131, 199 };
    auto count = [&](const char* what, const std::vector<float>& samples) {
        if (samples.empty() || alone <= 0)
            return true;
        std::vector<std::pair<int, double>> found; // note, seconds into the sound
        for (std::size_t shift : shifts) {
            std::vector<float> shifted(shift, 0.f);
            shifted.insert(shifted.end(), samples.begin(), samples.end());
            const Run run = hear(shifted, { shift });
            if (!run.failed.empty()) {
                std::fprintf(stderr, "%s\n", run.failed.c_str());
                return false;
            }
            cpuSeconds += run.cpuSeconds;
            audioSeconds += run.seconds;
            for (std::size_t i = 0; i < run.notes.size(); ++i)
                found.emplace_back(run.notes[i].midiNote, run.noteSeconds[i] - run.markSeconds[0]);
        }
        std::printf("%-36s %3zu false verdicts", what, found.size());
        if (shifts.size() > 1)
            std::printf(" (in %zu runs)", shifts.size());
        for (std::size_t i = 0; i < std::min<std::size_t>(found.size(), 8); ++i)
            std::printf(" %d@%.1fs", found[i].first, found[i].second);
        std::printf("\n");
        std::fflush(stdout);
        return true;
    };
    const std::string length = std::to_string(int(alone)) + " s of ";
    std::vector<float> noise(std::size_t(alone * kRate), 0.f);
    addNoise(noise, 0, noise.size(), noiseRms, 7);
    if (!count((length + "noise and hum").c_str(), noise))
        return 1;
    for (const char* voice : { "en", "en+f3" }) {
        auto voiceSamples = alone > 0 ? bench::speech(voice, alone, kRate) : std::vector<float> {};
        if (voiceSamples.empty())
            continue;
        // Speech is measured while it speaks: the pauses would lower its level.
        std::vector<double> levels;
        for (std::size_t at = 0; at + 4800 <= voiceSamples.size(); at += 4800)
            levels.push_back(rms(voiceSamples.data() + at, 4800));
        const double gain = typical / std::max(1e-9, percentile(levels, 0.8));
        for (float& s : voiceSamples)
            s = float(s * gain);
        if (!count((length + "speech (" + voice + ")").c_str(), voiceSamples))
            return 1;
        if (live)
            continue;
        addNoise(voiceSamples, 0, voiceSamples.size(), noiseRms, 8);
        count((length + "speech (" + voice + ") with noise").c_str(), voiceSamples);
    }
    std::printf("listening takes %.2f%% of a core (%.1f s of processor for %.0f s of sound)\n",
        100 * cpuSeconds / audioSeconds, cpuSeconds, audioSeconds);
    return 0;
}
