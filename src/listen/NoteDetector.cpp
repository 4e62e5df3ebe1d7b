// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/NoteDetector.h"

#include "listen/PitchMath.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace fretlark {

namespace {

int frameSizeFor(int sampleRate, double seconds)
{
    const double wanted = sampleRate * seconds;
    int size = 256;
    while (size < wanted)
        size *= 2;
    return size;
}

struct PitchDeleter {
    void operator()(aubio_pitch_t* p) const { del_aubio_pitch(p); }
};
struct OnsetDeleter {
    void operator()(aubio_onset_t* p) const { del_aubio_onset(p); }
};
struct VecDeleter {
    void operator()(fvec_t* v) const { del_fvec(v); }
};

float levelDbOf(const fvec_t& hop)
{
    double sum = 0;
    for (uint_t i = 0; i < hop.length; ++i)
        sum += double(hop.data[i]) * hop.data[i];
    const double meanSquare = sum / hop.length;
    return meanSquare > 1e-12 ? float(10 * std::log10(meanSquare)) : -120.f;
}

} // namespace

struct NoteDetector::State {
    int sampleRate;
    DetectorSettings settings;
    uint_t frameSize;
    uint_t hopSize;
    std::unique_ptr<aubio_pitch_t, PitchDeleter> pitch;
    std::unique_ptr<aubio_onset_t, OnsetDeleter> onset;
    std::unique_ptr<fvec_t, VecDeleter> hop;
    std::unique_ptr<fvec_t, VecDeleter> pitchOut;
    std::unique_ptr<fvec_t, VecDeleter> onsetOut;
    uint_t filled = 0; // samples of the hop gathered so far
    std::int64_t framesFed = 0;
    std::int64_t ignoreBefore = 0;

    // The note being listened for, from its onset until accepted or given up.
    struct Candidate {
        std::int64_t onsetFrame = 0;
        std::int64_t giveUpFrame = 0;
        std::vector<double> pitches; // fractional MIDI of the hops in a row with a pitch
        std::vector<float> levels; // of the same hops
        float before = -120; // the quietest of the hops just before the onset
        float peak = -120; // the loudest since

        void add(std::optional<double> midi, float level)
        {
            if (midi) {
                pitches.push_back(*midi);
                levels.push_back(level);
            } else {
                pitches.clear();
                levels.clear();
            }
        }
    };
    std::optional<Candidate> candidate;
    std::vector<float> recentLevels; // the last hops', oldest first
    std::size_t levelsBefore = 0; // of them, taken as the level before an onset
    std::optional<int> lastNote; // the last note accepted
    double lastFrequency = 0;

    // The input with the last note taken out: x[n] - x[n - period] cancels
    // every harmonic of the note still ringing and keeps the period of a new
    // one, which alone with it would repeat only at their common period.
    std::vector<float> history; // the latest input, oldest first
    std::unique_ptr<aubio_pitch_t, PitchDeleter> cancelledPitch;
    std::unique_ptr<fvec_t, VecDeleter> cancelledHop;

    PitchReading readHop(std::int64_t hopEnd, Events& events);
    std::optional<HeardNote> settle(Candidate& c, std::int64_t hopEnd) const;
};

NoteDetector::NoteDetector(int sampleRate)
    : NoteDetector(sampleRate, DetectorSettings {})
{
}

NoteDetector::NoteDetector(int sampleRate, const DetectorSettings& settings)
    : state_(std::make_unique<State>())
{
    if (sampleRate < 8000 || sampleRate > 384000)
        throw std::invalid_argument(
            "note detector: unusable sample rate " + std::to_string(sampleRate));
    State& s = *state_;
    s.sampleRate = sampleRate;
    s.settings = settings;
    s.frameSize = uint_t(frameSizeFor(sampleRate, settings.frameSeconds));
    s.hopSize = s.frameSize / uint_t(std::max(1, settings.hopsPerFrame));
    s.pitch.reset(
        new_aubio_pitch(settings.pitchMethod, s.frameSize, s.hopSize, uint_t(sampleRate)));
    // The onset needs no long frame: a short one finds the pluck sooner.
    s.onset.reset(new_aubio_onset(settings.onsetMethod,
        std::min<uint_t>(s.frameSize, 4 * s.hopSize), s.hopSize, uint_t(sampleRate)));
    if (!s.pitch || !s.onset)
        throw std::invalid_argument(std::string("note detector: aubio refused the methods ")
            + settings.pitchMethod + " and " + settings.onsetMethod);
    aubio_pitch_set_unit(s.pitch.get(), "Hz");
    aubio_pitch_set_tolerance(s.pitch.get(), smpl_t(settings.pitchTolerance));
    aubio_pitch_set_silence(s.pitch.get(), smpl_t(settings.silenceDb));
    aubio_onset_set_threshold(s.onset.get(), smpl_t(settings.onsetThreshold));
    aubio_onset_set_silence(s.onset.get(), smpl_t(settings.silenceDb));
    aubio_onset_set_minioi_s(s.onset.get(), smpl_t(settings.minOnsetGapSeconds));
    s.hop.reset(new_fvec(s.hopSize));
    // About 40 ms before an onset (the quiet before a pluck, or the ringing
    // note it lands on), and the hops since, until the onset is found.
    s.levelsBefore = std::max<std::size_t>(2, std::size_t(0.04 * sampleRate / s.hopSize));
    s.recentLevels.assign(
        s.levelsBefore + std::size_t(aubio_onset_get_delay(s.onset.get())) / s.hopSize + 2, -120.f);
    s.pitchOut.reset(new_fvec(1));
    s.cancelledPitch.reset(
        new_aubio_pitch(settings.pitchMethod, s.frameSize, s.hopSize, uint_t(sampleRate)));
    aubio_pitch_set_unit(s.cancelledPitch.get(), "Hz");
    aubio_pitch_set_tolerance(s.cancelledPitch.get(), smpl_t(settings.pitchTolerance));
    aubio_pitch_set_silence(s.cancelledPitch.get(), smpl_t(settings.silenceDb));
    s.cancelledHop.reset(new_fvec(s.hopSize));
    // Room for the longest period in range before the hop.
    s.history.assign(
        s.hopSize + std::size_t(sampleRate / frequencyOf(settings.lowestMidi - 1)) + 2, 0.f);
    s.onsetOut.reset(new_fvec(1));
    // aubio takes no onset within its first minimum gap of a stream, so a
    // note played the moment listening begins would go unheard: it hears
    // that long of silence first.
    const auto primer
        = aubio_onset_get_minioi(s.onset.get()) + aubio_onset_get_delay(s.onset.get());
    for (uint_t heard = 0; heard <= primer; heard += s.hopSize)
        aubio_onset_do(s.onset.get(), s.hop.get(), s.onsetOut.get());
}

NoteDetector::~NoteDetector() = default;

NoteDetector::Events NoteDetector::feed(std::span<const float> samples)
{
    State& s = *state_;
    Events events;
    while (!samples.empty()) {
        const auto take = std::min<std::size_t>(samples.size(), s.hopSize - s.filled);
        std::copy_n(samples.begin(), take, s.hop->data + s.filled);
        s.filled += uint_t(take);
        s.framesFed += std::int64_t(take);
        samples = samples.subspan(take);
        if (s.filled == s.hopSize) {
            s.filled = 0;
            events.reading = s.readHop(s.framesFed, events);
        }
    }
    return events;
}

PitchReading NoteDetector::State::readHop(std::int64_t hopEnd, Events& events)
{
    PitchReading reading;
    reading.levelDb = levelDbOf(*hop);

    aubio_onset_do(onset.get(), hop.get(), onsetOut.get());
    aubio_pitch_do(pitch.get(), hop.get(), pitchOut.get());
    double frequency = pitchOut->data[0];
    double confidence = aubio_pitch_get_confidence(pitch.get());

    std::copy(history.begin() + hopSize, history.end(), history.begin());
    std::copy_n(hop->data, hopSize, history.end() - hopSize);
    if (lastFrequency > 0) {
        const double period = sampleRate / lastFrequency;
        const std::size_t base = history.size() - hopSize;
        for (uint_t i = 0; i < hopSize; ++i) {
            const double at = double(base + i) - period;
            const auto j = std::size_t(at);
            const double f = at - double(j);
            cancelledHop->data[i]
                = smpl_t(history[base + i] - ((1 - f) * history[j] + f * history[j + 1]));
        }
        fvec_t out { 1, nullptr };
        smpl_t value = 0;
        out.data = &value;
        aubio_pitch_do(cancelledPitch.get(), cancelledHop.get(), &out);
        // Over a ringing note, what stands out of it is the new note, unless
        // the ringing note itself is what is heard (struck again). Taking it
        // out takes out the notes whose periods it repeats too (the octave
        // above, the twelfth): what is left of one of those is no note, and
        // the whole sound is heard instead.
        auto overtoneOfLast = [&](double f) {
            const double ratio = f / lastFrequency;
            return ratio > 1.5 && std::abs(12 * std::log2(ratio / std::round(ratio))) < 0.25;
        };
        const bool same
            = frequency > 0 && std::abs(midiOf(frequency) - midiOf(lastFrequency)) < 0.5;
        const bool overtone = overtoneOfLast(frequency) && !overtoneOfLast(value);
        if (candidate && !same && !overtone && value > 0) {
            // What is left can lose the new note's odd harmonics to the
            // cancelling, and repeat an octave below it; the whole sound
            // still tells its octave.
            const bool octaveBelow
                = frequency > 0 && std::abs(midiOf(frequency) - midiOf(value) - 12) < 0.25;
            if (!octaveBelow)
                frequency = value;
            confidence = aubio_pitch_get_confidence(cancelledPitch.get());
        }
    }
    std::rotate(recentLevels.begin(), recentLevels.begin() + 1, recentLevels.end());
    recentLevels.back() = reading.levelDb;

    if (reading.levelDb > settings.silenceDb && frequency > 0
        && confidence >= settings.minConfidence) {
        const double midi = midiOf(frequency);
        if (midi > settings.lowestMidi - 0.5 && midi < settings.highestMidi + 0.5) {
            reading.frequency = frequency;
            reading.midiNote = int(std::lround(midi));
            reading.cents = (midi - *reading.midiNote) * 100;
        }
    }

    if (onsetOut->data[0] > 0) {
        const std::int64_t onsetFrame = std::max<std::int64_t>(
            0, hopEnd - std::int64_t(hopSize) - std::int64_t(aubio_onset_get_delay(onset.get())));
        if (onsetFrame >= ignoreBefore) {
            // The onset is found some hops after it happened: the level
            // before it is that of the hops that ended by then.
            const auto since = std::min<std::size_t>(
                recentLevels.size() - levelsBefore, std::size_t(hopEnd - onsetFrame) / hopSize);
            const auto last = recentLevels.end() - std::ptrdiff_t(std::max<std::size_t>(1, since));
            candidate = Candidate { .onsetFrame = onsetFrame,
                .giveUpFrame = hopEnd + std::int64_t(settings.giveUpSeconds * sampleRate),
                .pitches = {},
                .levels = {},
                .before = *std::min_element(last - std::ptrdiff_t(levelsBefore), last),
                .peak = reading.levelDb };
            // The hop that holds the onset still mostly sounds what came before.
            return reading;
        }
    }

    if (!candidate)
        return reading;
    if (hopEnd > candidate->giveUpFrame) {
        candidate.reset();
        return reading;
    }
    candidate->peak = std::max(candidate->peak, reading.levelDb);
    candidate->add(reading.frequency ? std::optional(midiOf(*reading.frequency)) : std::nullopt,
        reading.levelDb);
    if (!reading.frequency)
        return reading;
    if (auto note = settle(*candidate, hopEnd)) {
        // The same note again counts only if struck again: a sustained note
        // swells now and then (chorus, a looped sample, feedback), and the
        // onset that finds is no new note.
        if (note->midiNote != lastNote
            || candidate->peak - candidate->before >= settings.restrikeRiseDb) {
            events.notes.push_back(*note);
            lastNote = note->midiNote;
            lastFrequency = note->frequency;
        }
        candidate.reset();
    }
    return reading;
}

std::optional<HeardNote> NoteDetector::State::settle(Candidate& c, std::int64_t hopEnd) const
{
    const auto n = std::size_t(std::max(1, settings.stableHops));
    if (c.pitches.size() < n)
        return std::nullopt;
    std::vector<double> last(c.pitches.end() - std::ptrdiff_t(n), c.pitches.end());
    std::vector<double> sorted = last;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(n / 2), sorted.end());
    const double median = sorted[n / 2];
    // The frame holds only a few periods of the lowest strings, and hum and
    // noise scatter their readings more: the tolerance widens below A2.
    constexpr double kA2 = 45;
    const double octavesBelow = std::max(0.0, (kA2 - median) / 12);
    const double tolerance
        = settings.toleranceCents * (1 + settings.lowNoteWidening * octavesBelow) / 100;
    for (double p : last)
        if (std::abs(p - median) > tolerance)
            return std::nullopt;
    // A plucked string holds its level, or dies away slowly; a voice on one
    // pitch comes and goes with its syllables.
    const auto [quietest, loudest]
        = std::minmax_element(c.levels.end() - std::ptrdiff_t(n), c.levels.end());
    if (*loudest - *quietest > settings.maxLevelRangeDb)
        return std::nullopt;
    HeardNote note;
    note.midiNote = int(std::lround(median));
    note.cents = (median - note.midiNote) * 100;
    note.frequency = frequencyOf(median);
    note.onsetFrame = c.onsetFrame;
    note.acceptedFrame = hopEnd;
    return note;
}

void NoteDetector::ignoreUntil(std::int64_t frame)
{
    state_->ignoreBefore = std::max(state_->ignoreBefore, frame);
    // A note begun before it is the program's own too, even if still unsettled.
    if (state_->candidate && state_->candidate->onsetFrame < state_->ignoreBefore)
        state_->candidate.reset();
}

std::int64_t NoteDetector::frames() const { return state_->framesFed; }

int NoteDetector::sampleRate() const { return state_->sampleRate; }

const DetectorSettings& NoteDetector::settings() const { return state_->settings; }

int NoteDetector::frameSize() const { return int(state_->frameSize); }

int NoteDetector::hopSize() const { return int(state_->hopSize); }

} // namespace fretlark
