// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

// The two ways the user-interface thread waits: a blocking sleep that handles
// no events, and a pass over the window events already pending.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void sleepMs(int milliseconds) = 0;
    // Handles what is waiting (repaints included) and returns without waiting
    // for anything new.
    virtual void processPendingEvents() = 0;

    // Set by the Quit sequence when it runs inside processPendingEvents(): the
    // handler that was interrupted must not go on once it regains control.
    bool programEnding() const { return programEnding_; }
    void setProgramEnding() { programEnding_ = true; }

private:
    bool programEnding_ = false;
};

} // namespace fretlark
