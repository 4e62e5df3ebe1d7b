// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoPorts.h"
#include "app/CommandLine.h"
#include "app/OpenAheadService.h"
#include "app/OutputMemory.h"
#include "app/OutputSwitch.h"
#include "midi/AudioDriverNames.h"
#include "midi/BuiltinSynth.h"
#include "midi/SystemMidiService.h"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

bool loaded(const char* library)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); // gives back the reference the question took
    return handle != nullptr;
}

// What main does before the toolkit comes up must not load FluidSynth or
// libpulse: they are for the opening thread to load, while the window is built.
// Each test runs in a process of its own, so nothing before this one has
// loaded them.
TEST(SoundLibraryLoading, ComesWithTheOpenOfTheBuiltinSynthesizerNotBefore)
{
    ASSERT_FALSE(loaded(FRETLARK_FLUIDSYNTH_LIBRARY)) << "loaded with the program";
    ASSERT_FALSE(loaded(FRETLARK_PULSE_LIBRARY)) << "loaded with the program";
    const CommandLine commandLine
        = parseCommandLine({ QStringLiteral("fretlark-synth") }, audioDriverNames);
    BuiltinSynthConfig config = synthConfigFor(commandLine);
    config.audioOutput = false;
    SystemMidiService service(std::move(config), std::make_unique<NoPorts>());
    std::optional<int> startDevice;
    ASSERT_EQ(carryOutCommandLine(commandLine, service, startDevice, stdout, stderr), std::nullopt);
    QTemporaryDir folder;
    const OutputSwitch::StartUp startUp = OutputSwitch::startUpChoice(
        &service, OutputMemory(folder.filePath(QStringLiteral("settings.ini"))), startDevice);
    ASSERT_EQ(startUp.device, 0);
    EXPECT_FALSE(loaded(FRETLARK_FLUIDSYNTH_LIBRARY)) << "loaded before the open";
    EXPECT_FALSE(loaded(FRETLARK_PULSE_LIBRARY)) << "loaded before the open";

    OpenAheadService opener(service);
    opener.openAhead(startUp.device);
    MidiHandle handle = 0;
    ASSERT_EQ(opener.open(startUp.device, &handle), MidiResult::Ok);
    EXPECT_TRUE(loaded(FRETLARK_FLUIDSYNTH_LIBRARY));
    EXPECT_EQ(opener.close(handle), MidiResult::Ok);
}

} // namespace
} // namespace fretlark
