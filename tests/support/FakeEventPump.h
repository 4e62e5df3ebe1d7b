// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/EventPump.h"

#include <functional>
#include <vector>

namespace fretlark::test {

// Records the waits instead of sleeping, and lets a test inject events at the
// points where the program processes pending events.
class FakeEventPump : public EventPump {
public:
    std::vector<int> sleeps;
    int processCount = 0;
    std::function<void()> onProcess; // the "pending events"
    std::function<void(int)> onSleep;

    void sleepMs(int milliseconds) override
    {
        sleeps.push_back(milliseconds);
        if (onSleep)
            onSleep(milliseconds);
    }
    void processPendingEvents() override
    {
        ++processCount;
        if (onProcess)
            onProcess();
    }
};

} // namespace fretlark::test
