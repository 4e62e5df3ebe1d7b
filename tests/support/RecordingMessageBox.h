// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBoxSink.h"

#include <functional>
#include <string>
#include <vector>

namespace fretlark::test {

// Counts and keeps the boxes instead of showing them.
class RecordingMessageBox : public MessageBoxSink {
public:
    struct Box {
        std::string caption, text;
    };
    std::vector<Box> boxes;
    // Runs while a box is "up", as the user's next action would.
    std::function<void()> whileShown;

    void showMessage(std::string_view caption, std::string_view text) override
    {
        boxes.push_back({ std::string(caption), std::string(text) });
        if (whileShown)
            whileShown();
    }
};

} // namespace fretlark::test
