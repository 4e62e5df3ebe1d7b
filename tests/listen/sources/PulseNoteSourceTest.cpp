// SPDX-License-Identifier: GPL-3.0-or-later
// Listening through a private sound server (run through
// tests/servers/run-with-pulseaudio.sh): guitar notes rendered by FluidSynth
// are played into its null sink, and the source listens on the sink's monitor,
// as it would on a microphone.
#include "listen/sources/PulseNoteSource.h"
#include "Collector.h"
#include "GuitarRender.h"
#include "listen/sources/PulseSources.h"

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace fretlark {
namespace {

using test::Collector;
using test::GuitarRender;

// The same rate is given to the playback stream and to GuitarRender, so the rendered samples play
// back at the pitch they were rendered at.
constexpr int kRate = 48000;
constexpr int kNylonGuitar = 24;

// Plays mono samples into a sink and waits until they have been played.
void playInto(const char* sink, const std::vector<float>& samples)
{
    // Single-channel native-endian floats at kRate match the layout of the std::vector<float>, so
    // its bytes can be written as they are.
    const pa_sample_spec spec { PA_SAMPLE_FLOAT32NE, kRate, 1 };
    int error = 0;
    // A blocking playback stream to the named sink on the default server, which the wrapper script
    // provides. On failure it returns null and sets error for the message below.
    pa_simple* player = pa_simple_new(
        nullptr, "listen test", PA_STREAM_PLAYBACK, sink, "note", &spec, nullptr, nullptr, &error);
    // An ASSERT in a void helper returns only from playInto. The calling test goes on, with the
    // failure already recorded.
    ASSERT_NE(player, nullptr) << pa_strerror(error);
    EXPECT_EQ(pa_simple_write(player, samples.data(), samples.size() * sizeof(float), &error), 0);
    // Drain blocks until the server has played everything written. When playInto returns, the
    // whole note has gone through the sink, and the tests time their checks from that point.
    EXPECT_EQ(pa_simple_drain(player, &error), 0);
    pa_simple_free(player);
}

// Runs the control script named by FRETLARK_SOUND_SERVER_CTL with a verb such as "stop" or
// "start". The path is put in single quotes so that spaces in it survive the shell, and a non-zero
// exit status fails the test.
void serverControl(const char* verb)
{
    const char* control = std::getenv("FRETLARK_SOUND_SERVER_CTL");
    ASSERT_NE(control, nullptr);
    const std::string command = std::string("'") + control + "' " + verb;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Returns the command's standard output with trailing newlines and spaces removed, for example
// "42\n" becomes "42". It returns an empty string if popen fails, and the command's exit status is
// not looked at.
std::string shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // fgets reads at most 255 characters at a time, so longer lines arrive in pieces and are
        // joined back together in out.
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    // Trimming lets pactl's printed module number be pasted straight into a later "unload-module"
    // command.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class PulseListening : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the server's control script, these tests are skipped rather than failed.
        if (!std::getenv("FRETLARK_SOUND_SERVER_CTL"))
            GTEST_SKIP() << "run through tests/servers/run-with-pulseaudio.sh";
        const auto soundFont = GuitarRender::fluidR3();
        if (!soundFont)
            GTEST_SKIP() << "FluidR3_GM.sf2 is needed (fluid-soundfont-gm)";
        // render_ is created only after both skip checks have passed, so every test body that runs
        // has it.
        render_ = std::make_unique<GuitarRender>(kRate, *soundFont);
    }

    // One note of the nylon guitar after a short silence.
    std::vector<float> note(int midiNote)
    {
        // Every note uses the same instrument, timing and length, and only the pitch changes. Each
        // test therefore differs only in which MIDI note it expects back.
        return render_->render(kNylonGuitar, { { 0.3, midiNote, 1.0, 100 } }, 1.6);
    }

    // Waits until the source's stream runs: readings come only from sound read.
    static bool streaming(Collector& collector)
    {
        // The count on entry is the baseline, so readings made before a server restart don't
        // count. Success needs more than five new readings.
        const int before = collector.readings();
        return collector.waitFor(
            [before](const Collector& c) { return c.readingsHeld() > before + 5; }, 10);
    }

    std::unique_ptr<GuitarRender> render_;
};

// The monitor must be listed and marked, with a description. is_partitioned with "not a monitor"
// holds only when every microphone comes before every monitor; a list of only one kind also
// passes.
TEST_F(PulseListening, SourcesListMicrophonesFirstAndMonitorsMarked)
{
    const auto sources = pulseSources();
    const auto monitor = std::find_if(sources.begin(), sources.end(),
        [](const PulseSourceEntry& s) { return s.name == "nullsink.monitor"; });
    ASSERT_NE(monitor, sources.end());
    EXPECT_TRUE(monitor->monitor);
    EXPECT_FALSE(monitor->description.empty());
    EXPECT_TRUE(std::is_partitioned(
        sources.begin(), sources.end(), [](const PulseSourceEntry& s) { return !s.monitor; }));
}

TEST_F(PulseListening, HearsTheNotesPlayedAndNotThoseIgnored)
{
    Collector collector;
    std::string whyNot;
    auto source = PulseNoteSource::open("nullsink.monitor", collector.events(), whyNot);
    ASSERT_NE(source, nullptr) << whyNot;
    EXPECT_TRUE(source->hearsTheRoom());
    // Sound played before the stream runs could be missed, so the test waits for readings first.
    ASSERT_TRUE(streaming(collector));

    playInto("nullsink", note(57)); // A3, the open 5th string an octave up
    ASSERT_TRUE(collector.waitFor([](const Collector& c) { return !c.notesHeld().empty(); }, 5));
    // Exactly one note is expected: the single rendered A3 must not also be reported as other
    // pitches.
    EXPECT_EQ(collector.notes(), (std::vector<int> { 57 }));

    // The program's own note: nothing heard while it is ignored.
    source->ignoreFor(3000);
    // This plays while the ignore window is open. It is checked right after the drain, so note 64
    // must not have been reported.
    playInto("nullsink", note(64));
    EXPECT_EQ(collector.notes(), (std::vector<int> { 57 }));
    // Note 52 is expected to be heard, so the window opened by ignoreFor(3000) must be over by
    // then. This sleep, added to the drain of note 64, provides that gap.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    playInto("nullsink", note(52));
    ASSERT_TRUE(collector.waitFor([](const Collector& c) { return c.notesHeld().size() >= 2; }, 5));
    // The order is 57 then 52, and 64 is absent. Ignoring the program's own note also produces no
    // notice.
    EXPECT_EQ(collector.notes(), (std::vector<int> { 57, 52 }));
    EXPECT_TRUE(collector.notices().empty());
    EXPECT_TRUE(collector.gone().empty());
}

TEST_F(PulseListening, TheServerGoingAwayIsToldOnceAndListeningComesBack)
{
    Collector collector;
    std::string whyNot;
    auto source = PulseNoteSource::open("nullsink.monitor", collector.events(), whyNot);
    ASSERT_NE(source, nullptr) << whyNot;
    ASSERT_TRUE(streaming(collector));

    serverControl("stop");
    // Stopping the server must produce a notice.
    ASSERT_TRUE(collector.waitFor([](const Collector& c) { return !c.noticesHeld().empty(); }, 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // several retries
    // Retries keep failing while the server is down, and exactly one notice is expected, so
    // repeated failures must not repeat it.
    EXPECT_EQ(collector.notices().size(), 1u);
    serverControl("start");

    // The baseline is taken after the restart, so only readings from the new connection count as
    // streaming.
    ASSERT_TRUE(streaming(collector));
    playInto("nullsink", note(57));
    ASSERT_TRUE(collector.waitFor([](const Collector& c) { return !c.notesHeld().empty(); }, 5));
    EXPECT_EQ(collector.notes(), (std::vector<int> { 57 }));
    // Still one notice: getting the server back adds none, and the outage never counts as the
    // source being gone.
    EXPECT_EQ(collector.notices().size(), 1u);
    EXPECT_TRUE(collector.gone().empty());
}

TEST_F(PulseListening, ASourceThatGoesIsReportedGone)
{
    // Adds a second null sink. pactl prints the new module's number, which is needed to unload it
    // later.
    const std::string module = shell("pactl load-module module-null-sink sink_name=extra");
    ASSERT_FALSE(module.empty());
    Collector collector;
    std::string whyNot;
    auto source = PulseNoteSource::open("extra.monitor", collector.events(), whyNot);
    ASSERT_NE(source, nullptr) << whyNot;
    ASSERT_TRUE(streaming(collector));
    // Unloading the module removes the sink, and its monitor with it, while the source is still
    // streaming from it.
    shell("pactl unload-module " + module);
    ASSERT_TRUE(collector.waitFor([](const Collector& c) { return !c.goneHeld().empty(); }, 5));

    Collector nowhere;
    auto missing = PulseNoteSource::open("no.such.source", nowhere.events(), whyNot);
    // Opening a source that does not exist still returns a source. Its absence arrives later
    // through gone, and the text names the source.
    ASSERT_NE(missing, nullptr) << whyNot;
    ASSERT_TRUE(nowhere.waitFor([](const Collector& c) { return !c.goneHeld().empty(); }, 5));
    EXPECT_NE(nowhere.gone().front().find("no.such.source"), std::string::npos);
}

} // namespace
} // namespace fretlark
