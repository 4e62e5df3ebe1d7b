// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesizer's word about its sound server, said on an audio thread,
// reaches the user as the program's message box on the user-interface thread.
#include "app/output/AudioNoticeBox.h"

#include "RecordingMessageBox.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace fretlark {
namespace {

TEST(AudioNoticeBox, AWordFromTheAudioThreadIsShownOnceOnTheUserInterfaceThread)
{
    test::RecordingMessageBox boxes;
    AudioNoticeBox notices(boxes);
    std::thread::id shownOn;
    boxes.whileShown = [&] { shownOn = std::this_thread::get_id(); };

    std::thread audio([handler = notices.handler()] { handler("The sound server went away."); });
    audio.join();
    EXPECT_TRUE(boxes.boxes.empty()) << "shown on the audio thread";

    QTest::qWait(50);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Fretlark Synth");
    EXPECT_EQ(boxes.boxes[0].text, "The sound server went away.");
    EXPECT_EQ(shownOn, std::this_thread::get_id());
}

TEST(AudioNoticeBox, WordsWhileABoxIsUpWaitTheirTurnAndARepeatIsShownOnce)
{
    test::RecordingMessageBox boxes;
    AudioNoticeBox notices(boxes);
    const AudioNoticeHandler handler = notices.handler();
    bool more = true;
    // While the first box is up, its event loop delivers three more words.
    boxes.whileShown = [&] {
        if (!std::exchange(more, false))
            return;
        handler("second");
        handler("second");
        handler("third");
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.boxes.size(), 1u) << "a box over a box";
    };
    handler("first");
    QTest::qWait(50);

    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "first");
    EXPECT_EQ(boxes.boxes[1].text, "second");
    EXPECT_EQ(boxes.boxes[2].text, "third");
}

} // namespace
} // namespace fretlark
