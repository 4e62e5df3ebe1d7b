// The built-in synthesizer through its real audio driver, as the program opens
// it at start-up, into a PulseAudio null sink whose monitor is recorded and
// listened to. Run by run-with-pulseaudio.sh, which provides the server.
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"
#include "midi/SystemMidiService.h"

#include "PitchAnalysis.h"
#include "RecordingMessageBox.h"

#include <gtest/gtest.h>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <string>
#include <vector>

namespace fretlark {
namespace {

using test::fundamentalFrequency;
using test::noteFrequency;
using test::rms;

// Records a PulseAudio source as mono floats.
class SourceRecorder {
public:
    static constexpr std::uint32_t kRate = 48000;

    explicit SourceRecorder(const char* source)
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

    std::vector<float> record(int ms)
    {
        std::vector<float> samples(std::size_t(kRate) * ms / 1000);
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

TEST(BuiltinSynthPlayback, ANoteReachesTheSoundServerAtItsPitch)
{
    // Recording first: it wakes the idle null sink, which would otherwise start
    // pulling the synthesizer's stream only a second or two later.
    SourceRecorder recorder("nullsink.monitor");
    ASSERT_TRUE(recorder.error().empty()) << "cannot record nullsink.monitor (" << recorder.error()
                                          << "); run this test through run-with-pulseaudio.sh";

    SystemMidiService service;
    test::RecordingMessageBox boxes;
    MIDI_OUT port(service, boxes);
    MIDI_CMD commands(port);
    port.OpenOutputPort(0);
    ASSERT_TRUE(port.isOpen()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);

    commands.ProgramChange(0, 0, 29); // Overdrive Guitar
    commands.NoteOn(0, 64, 127);
    const std::vector<float> sound = recorder.record(1200);
    commands.AllNotesOff();
    port.CloseOutputPort();
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_TRUE(recorder.error().empty()) << recorder.error();

    // The loudest 200 ms, wherever the server's latency put the note.
    const auto loudest = test::loudestWindow(sound, SourceRecorder::kRate / 5);
    EXPECT_GT(rms(loudest), 0.01) << "the recording is silent";
    EXPECT_NEAR(fundamentalFrequency(loudest, SourceRecorder::kRate), noteFrequency(64),
        noteFrequency(64) * 0.01);
}

} // namespace
} // namespace fretlark
