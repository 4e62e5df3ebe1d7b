// SPDX-License-Identifier: GPL-3.0-or-later
// The Listen menu's choice as the settings file keeps it.
#include "listen/sources/ListenChoice.h"

#include <gtest/gtest.h>

namespace fretlark {
namespace {

using Kind = ListenChoice::Kind;

TEST(ListenChoice, KeptTextRoundTrips)
{
    const ListenChoice choices[] = {
        {},
        { Kind::Microphone, "alsa_input.usb-Focusrite_Scarlett-00.analog-stereo" },
        { Kind::Midi, "USB Keyboard:USB Keyboard MIDI 1 24:0" },
        // Names are kept as they are, colons and all.
        { Kind::Midi, "source:not a microphone" },
    };
    for (const ListenChoice& choice : choices) {
        SCOPED_TRACE(keptText(choice));
        EXPECT_EQ(choiceFromKept(keptText(choice)), choice);
    }
    EXPECT_EQ(keptText({}), "off");
}

TEST(ListenChoice, AnythingElseIsOff)
{
    for (const char* text : { "", "off", "source:", "midi:", "mic:front", "Source:x", "garbage" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(choiceFromKept(text), ListenChoice {});
    }
}

} // namespace
} // namespace fretlark
