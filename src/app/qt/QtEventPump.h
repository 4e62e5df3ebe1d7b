// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/EventPump.h"

namespace fretlark {

// Waits on the user-interface thread: a plain blocking sleep, and a pass over
// the pending window events.
class QtEventPump : public EventPump {
public:
    void sleepMs(int milliseconds) override;
    void processPendingEvents() override;
};

} // namespace fretlark
