// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces a failure's text is put together from.
#include "midi/MidiErrorText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fretlark {
namespace {

TEST(MidiErrorText, TheDetailFollowsTheHeadlineAfterASpace)
{
    // The headline alone, with no detail, is what the detail is appended to after one space.
    const std::string bare = midiErrorText(MidiResult::PortFailed);
    EXPECT_EQ(midiErrorText(MidiResult::PortFailed, "Port: X."), bare + " Port: X.");
    EXPECT_FALSE(bare.empty());
}

TEST(WithReason, PutsTheReasonInBracketsOnlyWhenThereIsOne)
{
    EXPECT_EQ(
        withReason("Port: Synth", "it is no longer there"), "Port: Synth (it is no longer there)");
    // An empty reason adds no brackets and no trailing space.
    EXPECT_EQ(withReason("Port: Synth", ""), "Port: Synth");
}

TEST(Joined, PutsTheSeparatorBetweenPartsOnly)
{
    struct Case {
        std::vector<std::string> parts;
        const char* expected;
    };
    // Empty parts are kept and still separated, so { "", "b", "" } gives "; b; ". No parts gives
    // an empty string.
    const Case cases[] = {
        { {}, "" },
        { { "JACK (no server)" }, "JACK (no server)" },
        { { "JACK (no server)", "ALSA (busy)" }, "JACK (no server); ALSA (busy)" },
        { { "", "b", "" }, "; b; " },
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(c.parts, "; "), c.expected) << c.expected;
}

TEST(Joined, ReadsPathsAsTheirStrings)
{
    const std::vector<std::filesystem::path> paths { "/usr/share/sounds/sf2/a.sf2", "b.sf3" };
    // Paths are joined as their string forms, with nothing quoted or changed.
    EXPECT_EQ(joined(paths, ", "), "/usr/share/sounds/sf2/a.sf2, b.sf3");
}

} // namespace
} // namespace fretlark
