// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeechRecording.h"

#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Passed to posix_spawnp so that espeak-ng runs with this process's own environment.
extern char** environ;

namespace fretlark::bench {

namespace {

// Talk of the kind a player makes beside the guitar, long enough that the
// voice rises and falls through the guitar's range many times.
constexpr const char* kText
    = "Right, let me tune this first. The low string sounds a little flat again, it always drifts "
      "when the room gets warm. Now, where was I? The question asks for the note on the third "
      "string, "
      "fifth fret, which should be a C. I think. Hang on, let me count it out loud: G, G sharp, A, "
      "A "
      "sharp, B, C. Yes, a C. Next one. The fifth string, seventh fret. That is an E, one octave "
      "above "
      "the open low string. It is funny how the same note turns up in so many places on the neck. "
      "My "
      "teacher used to say that if you know the open strings and the fifth and the twelfth fret, "
      "you "
      "can find everything else in a second. I am not that quick yet, but it is getting better "
      "every "
      "week. Could you pass me the pick, please? Thanks. All right, ten more questions and then we "
      "stop for coffee.";

// Runs the program named by the first argument, found on PATH, and waits for it. Returns true only
// when it ends normally with status 0. A failed spawn, such as a missing program, returns false at
// once without waiting.
bool run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    // Exec-style argument lists must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Makes a unique temporary folder, has espeak-ng write a WAV there, reads the file's first channel
// and resamples it to fill the requested length. The folder is removed on every path once it has
// been made.
std::vector<float> speech(const std::string& voice, double seconds, int sampleRate)
{
    namespace fs = std::filesystem;
    // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable.
    std::string folder = (fs::temp_directory_path() / "listen-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "speech: no temporary folder\n");
        return {};
    }
    const std::string wav = folder + "/speech.wav";
    std::vector<float> out;
    // No shell is involved: the whole text goes to espeak-ng as one argument, and its punctuation
    // is never interpreted.
    if (!run({ "espeak-ng", "-v", voice, "-w", wav, kText })) {
        std::fprintf(stderr, "speech: espeak-ng failed or is missing (package espeak-ng)\n");
    } else if (SF_INFO info {}; SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info)) {
        // libsndfile returns frames interleaved, so the buffer holds frames × channels values.
        std::vector<float> frames(std::size_t(info.frames * info.channels));
        sf_readf_float(file, frames.data(), info.frames);
        sf_close(file);
        std::vector<float> mono(std::size_t(info.frames));
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = frames[i * std::size_t(info.channels)];
        // Linear interpolation is enough: the voice has nothing above 11 kHz.
        const double step = double(info.samplerate) / sampleRate;
        out.resize(std::size_t(seconds * sampleRate));
        for (std::size_t i = 0; i < out.size() && !mono.empty(); ++i) {
            // Wrapping at size − 1 keeps j + 1 in range and repeats the speech from its start. For
            // example, with 1001 samples and a step of 0.5, i = 2100 gives at = 1050 mod 1000 =
            // 50.
            const double at = std::fmod(i * step, double(mono.size() - 1));
            const auto j = std::size_t(at);
            const double f = at - double(j);
            // With f = 0.25 the result is 0.75 of mono[j] plus 0.25 of mono[j + 1].
            out[i] = float((1 - f) * mono[j] + f * mono[j + 1]);
        }
    } else {
        std::fprintf(stderr, "speech: cannot read %s: %s\n", wav.c_str(), sf_strerror(nullptr));
    }
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return out;
}

} // namespace fretlark::bench
