// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synthesizer through its real audio output, as the program opens
// it at start-up, into a private sound server's null sink whose monitor is
// recorded and listened to. Run by run-with-pulseaudio.sh or
// run-with-pipewire.sh, which provide the server and a way to stop and start
// it again.
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"
#include "midi/service/SystemMidiService.h"
#include "synth/BuiltinSynth.h"

#include "NoPorts.h"
#include "PitchAnalysis.h"
#include "RecordingMessageBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace fretlark {
namespace {

using namespace std::chrono_literals;
using test::fundamentalFrequency;
using test::noteFrequency;
using test::rms;
using ::testing::HasSubstr;

constexpr int kNote = 64; // E4
constexpr int kOverdriveGuitar = 29;

// Records a PulseAudio source as mono floats.
class SourceRecorder {
public:
    static constexpr std::uint32_t kRate = 48000;

    explicit SourceRecorder(const char* source = "nullsink.monitor")
    {
        const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, kRate, 1 };
        pa_buffer_attr attr {};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
        // Small fragments, so that reads return as the sound arrives.
        attr.fragsize = kRate * sizeof(float) / 50;
        int error = 0;
        stream_ = pa_simple_new(nullptr, "Fretlark Synth tests", PA_STREAM_RECORD, source,
            "sink monitor", &format, nullptr, &attr, &error);
        if (!stream_)
            error_ = pa_strerror(error);
    }
    ~SourceRecorder()
    {
        if (stream_)
            pa_simple_free(stream_);
    }
    SourceRecorder(const SourceRecorder&) = delete;
    SourceRecorder& operator=(const SourceRecorder&) = delete;

    const std::string& error() const { return error_; }

    std::vector<float> record(std::chrono::milliseconds length)
    {
        std::vector<float> samples(std::size_t(kRate) * length.count() / 1000);
        int error = 0;
        if (pa_simple_read(stream_, samples.data(), samples.size() * sizeof(float), &error) < 0) {
            error_ = pa_strerror(error);
            samples.clear();
        }
        return samples;
    }

private:
    pa_simple* stream_ = nullptr;
    std::string error_;
};

std::string soundServer()
{
    const char* kind = std::getenv("FRETLARK_SOUND_SERVER");
    return kind ? kind : "";
}

// Stops or starts the private server, as a crash and a restart would.
void serverControl(const char* verb)
{
    const char* control = std::getenv("FRETLARK_SOUND_SERVER_CTL");
    ASSERT_NE(control, nullptr) << "run this test through run-with-pulseaudio.sh";
    const std::string command = std::string("'") + control + "' " + verb;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// What the server says about the program's playback streams: index and
// whether each is paused (corked).
struct StreamState {
    int index = -1;
    bool corked = false;
};
std::vector<StreamState> playbackStreams()
{
    std::vector<StreamState> streams;
    FILE* pipe = popen("pactl list sink-inputs", "r");
    if (!pipe)
        return streams;
    static const std::regex header(R"(^Sink Input #(\d+))");
    static const std::regex corked(R"(^\s*Corked: (yes|no))");
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::cmatch match;
        if (std::regex_search(line, match, header))
            streams.push_back({ std::stoi(match[1]), false });
        else if (std::regex_search(line, match, corked) && !streams.empty())
            streams.back().corked = match[1] == "yes";
    }
    pclose(pipe);
    return streams;
}

// The longest run of exact digital silence, in samples, between the first
// and the last sound of the recording.
std::size_t longestGapInside(const std::vector<float>& sound)
{
    std::size_t first = 0, last = sound.size();
    while (first < sound.size() && sound[first] == 0.0f)
        ++first;
    while (last > first && sound[last - 1] == 0.0f)
        --last;
    std::size_t longest = 0, run = 0;
    for (std::size_t i = first; i < last; ++i) {
        run = sound[i] == 0.0f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

void expectNoteAtPitch(const std::vector<float>& sound, int note)
{
    // The loudest 200 ms, wherever the server's latency put the note.
    const auto loudest = test::loudestWindow(sound, SourceRecorder::kRate / 5);
    EXPECT_GT(rms(loudest), 0.01) << "the recording is silent";
    EXPECT_NEAR(fundamentalFrequency(loudest, SourceRecorder::kRate), noteFrequency(note),
        noteFrequency(note) * 0.01);
}

// Device 0 opened as at start-up, with the sound server's words collected.
class Playback : public ::testing::Test {
protected:
    void open(BuiltinSynthConfig config = {})
    {
        config.onAudioNotice = [this](const std::string& text) {
            std::lock_guard lock(noticesMutex_);
            notices_.push_back(text);
        };
        service_ = std::make_unique<SystemMidiService>(
            BuiltinSynth::opener(config), std::make_unique<NoPorts>());
        port_ = std::make_unique<MIDI_OUT>(*service_, boxes_);
        commands_ = std::make_unique<MIDI_CMD>(*port_);
        port_->OpenOutputPort(0);
        ASSERT_TRUE(port_->isOpen()) << (boxes_.boxes.empty() ? "" : boxes_.boxes[0].text);
        commands_->ProgramChange(0, 0, kOverdriveGuitar);
    }
    void TearDown() override
    {
        if (port_)
            port_->CloseOutputPort();
    }

    // Plays the note while the sink's monitor is recorded.
    std::vector<float> playAndRecord(std::chrono::milliseconds length = 1200ms)
    {
        SourceRecorder recorder;
        EXPECT_TRUE(recorder.error().empty())
            << "cannot record nullsink.monitor (" << recorder.error() << ")";
        commands_->NoteOn(0, kNote, 127);
        auto sound = recorder.record(length);
        commands_->AllNotesOff();
        EXPECT_TRUE(recorder.error().empty()) << recorder.error();
        return sound;
    }

    std::vector<std::string> notices()
    {
        std::lock_guard lock(noticesMutex_);
        return notices_;
    }

    MIDI_CMD& commands() { return *commands_; }
    test::RecordingMessageBox boxes_;

private:
    std::unique_ptr<SystemMidiService> service_;
    std::unique_ptr<MIDI_OUT> port_;
    std::unique_ptr<MIDI_CMD> commands_;
    std::mutex noticesMutex_;
    std::vector<std::string> notices_;
};

TEST_F(Playback, ANoteReachesTheSoundServerAtItsPitch)
{
    open();
    const auto sound = playAndRecord();
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(notices().empty());
    expectNoteAtPitch(sound, kNote);
}

TEST_F(Playback, ANoteAtAGenerousLatencyHasNoGapInside)
{
    if (soundServer() != "pulseaudio")
        GTEST_SKIP() << "PipeWire's null sink itself skips a quantum now and then";
    BuiltinSynthConfig config;
    config.pulseAudio.startLatency = 200ms;
    open(config);
    const auto sound = playAndRecord(1500ms);
    expectNoteAtPitch(sound, kNote);
    EXPECT_LT(longestGapInside(sound), SourceRecorder::kRate / 1000)
        << "a gap of 1 ms or more inside the note";
}

TEST_F(Playback, ANoteThatSkipsAQueueOfSilenceSoundsWhole)
{
    if (soundServer() != "pulseaudio")
        GTEST_SKIP() << "PipeWire's null sink itself skips a quantum now and then";
    BuiltinSynthConfig config;
    config.pulseAudio.startLatency = 200ms;
    config.pulseAudio.idlePause = 30s; // the stream keeps playing silence
    open(config);
    expectNoteAtPitch(playAndRecord(800ms), kNote);
    // The note and its release end; silence fills the queue.
    std::this_thread::sleep_for(1500ms);
    ASSERT_FALSE(playbackStreams().at(0).corked);

    const auto sound = playAndRecord(1500ms);
    expectNoteAtPitch(sound, kNote);
    EXPECT_LT(longestGapInside(sound), SourceRecorder::kRate / 1000)
        << "a gap of 1 ms or more inside the note";
}

// Where a note begins at or after `from`, also over the release of the note
// before it: the first millisecond three times as loud as the loudest of 20
// ending 5 ms before it (an attack takes some milliseconds to grow), and
// louder than 0.01. sound.size() if none.
std::size_t attackAfter(const std::vector<float>& sound, std::size_t from)
{
    constexpr std::size_t block = SourceRecorder::kRate / 1000;
    const auto peak = [&](std::size_t b) {
        float most = 0;
        for (std::size_t i = b * block; i < (b + 1) * block && i < sound.size(); ++i)
            most = std::max(most, std::abs(sound[i]));
        return most;
    };
    for (std::size_t b = from / block; (b + 1) * block <= sound.size(); ++b) {
        float before = 0;
        for (std::size_t k = b >= 25 ? b - 25 : 0; k + 5 < b; ++k)
            before = std::max(before, peak(k));
        const float threshold = std::max(0.01f, 3 * before);
        if (peak(b) > threshold) {
            std::size_t i = b * block;
            while (std::abs(sound[i]) <= threshold)
                ++i;
            return i;
        }
    }
    return sound.size();
}

// The learner's pace with a buffer grown large: a note, a pause after its
// note-off, the next note. The queue the second note meets holds silence,
// behind the first one's release still to be played or alone. Written over
// that silence, or after it was thrown away, the second note plays whole and
// in tune, and it neither cuts the release nor repeats nor breaks. (How soon
// it comes is the sound benchmark's to measure: a sink that rewinds for the
// skip takes the skipped stretch out of its monitor too, so a recording of
// the monitor cannot time it.)
struct Pause {
    std::chrono::milliseconds afterNoteOff;
    // The first note's release still sounds in the queue the second meets.
    bool releaseQueued;
};
class ShortPause : public Playback, public ::testing::WithParamInterface<Pause> { };

TEST_P(ShortPause, TheNextNoteComesAtOnceWholeAndInTune)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kSecondNote = 69; // A4
    const auto pause = GetParam().afterNoteOff;
    BuiltinSynthConfig config;
    config.pulseAudio.startLatency = 200ms;
    open(config);
    // The stream is running and its queue full before the notes that count.
    expectNoteAtPitch(playAndRecord(600ms), kNote);
    std::this_thread::sleep_for(1500ms);

    SourceRecorder recorder;
    ASSERT_TRUE(recorder.error().empty()) << recorder.error();
    Clock::time_point firstOn, secondOn;
    std::thread player([&] {
        std::this_thread::sleep_for(300ms);
        firstOn = Clock::now();
        commands().NoteOn(0, kNote, 127);
        std::this_thread::sleep_for(800ms);
        commands().AllNotesOff();
        std::this_thread::sleep_for(pause);
        secondOn = Clock::now();
        commands().NoteOn(0, kSecondNote, 127);
        std::this_thread::sleep_for(800ms);
        commands().AllNotesOff();
    });
    const auto sound = recorder.record(3500ms);
    player.join();
    ASSERT_TRUE(recorder.error().empty()) << recorder.error();

    const auto samplesIn = [](Clock::duration d) {
        return std::size_t(std::chrono::duration<double>(d).count() * SourceRecorder::kRate);
    };
    const std::size_t first = attackAfter(sound, 0);
    ASSERT_LT(first, sound.size()) << "the first note is missing";
    // Not long before its note-on, as far after the first: less at most what
    // a rewind of the sink took out of the recording.
    const std::size_t second = attackAfter(
        sound, first + samplesIn(secondOn - firstOn) - SourceRecorder::kRate * 3 / 10);
    ASSERT_LT(second + SourceRecorder::kRate * 7 / 10, sound.size())
        << "the second note is missing";
    const std::vector<float> firstNote(sound.begin() + long(first), sound.begin() + long(second));
    const std::vector<float> secondNote(sound.begin() + long(second),
        sound.begin() + long(second + SourceRecorder::kRate * 7 / 10));
    expectNoteAtPitch(firstNote, kNote);
    expectNoteAtPitch(secondNote, kSecondNote);

    if (soundServer() == "pulseaudio") { // PipeWire's null sink skips a quantum now and then
        EXPECT_LT(longestGapInside(secondNote), SourceRecorder::kRate / 1000)
            << "a gap of 1 ms or more inside the second note";
        if (GetParam().releaseQueued)
            EXPECT_LT(longestGapInside(firstNote), SourceRecorder::kRate / 1000)
                << "the first note's release was cut";
        // One attack only: a stretch written twice would begin it again.
        EXPECT_EQ(attackAfter(secondNote, SourceRecorder::kRate / 50), secondNote.size());
    }
}

// The voices of the first note end some 0.4 s after its note-off (its
// reverberation rings on, lower still): 0.3 s after the note-off the second
// note meets a queue that still holds the release and then a little silence,
// which it is written over; 1.2 s after, the queue holds silence alone,
// which is thrown away.
INSTANTIATE_TEST_SUITE_P(
    AfterTheNoteOff, ShortPause, ::testing::Values(Pause { 300ms, true }, Pause { 1200ms, false }));

TEST_F(Playback, TheStreamPausesWhenIdleAndTheSameStreamResumesForTheNextNote)
{
    BuiltinSynthConfig config;
    config.pulseAudio.idlePause = 1s;
    open(config);
    expectNoteAtPitch(playAndRecord(800ms), kNote);
    auto streams = playbackStreams();
    ASSERT_EQ(streams.size(), 1u);
    const int index = streams[0].index;
    EXPECT_FALSE(streams[0].corked);

    std::this_thread::sleep_for(2500ms); // the note's release, then the pause
    streams = playbackStreams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(streams[0].corked) << "the stream still plays silence";

    expectNoteAtPitch(playAndRecord(800ms), kNote);
    streams = playbackStreams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].index, index) << "the stream was made anew";
    EXPECT_FALSE(streams[0].corked);
}

TEST_F(Playback, AfterTheServerWentAwayAndCameBackNotesSoundAgainAfterOneWord)
{
    open();
    expectNoteAtPitch(playAndRecord(800ms), kNote);

    serverControl("stop");
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(notices().size(), 1u) << "the loss was not told within a second";
    EXPECT_THAT(notices()[0], HasSubstr("sound server went away"));
    // Meanwhile the synthesizer takes every message as before.
    commands().NoteOn(0, 60, 127);
    commands().AllNotesOff();
    EXPECT_TRUE(boxes_.boxes.empty());

    serverControl("start");
    std::this_thread::sleep_for(2s);
    expectNoteAtPitch(playAndRecord(), kNote);
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(Playback, WithoutAServerAtStartTheSynthesizerOpensAndSoundsWhenOneComes)
{
    serverControl("stop");
    BuiltinSynthConfig config;
    config.audioDriver = "pulseaudio"; // no other audio system to fall back on
    open(config);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_THAT(notices()[0], HasSubstr("no sound yet"));

    serverControl("start");
    std::this_thread::sleep_for(2s);
    expectNoteAtPitch(playAndRecord(), kNote);
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_TRUE(boxes_.boxes.empty());
}

} // namespace
} // namespace fretlark
