// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace fretlark {

// A wait on the window's event loop that calls onRing when it is over: once,
// or every interval until stopped. Practice runs its pauses, its note ends and
// its clock display on these, so that tests ring them instead of waiting.
class Alarm {
public:
    virtual ~Alarm() = default;

    // Starting a running alarm starts it again from now.
    virtual void start(int milliseconds) = 0;
    virtual void startRepeating(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;

    std::function<void()> onRing;
};

// Makes the alarm for a purpose ("pause", "note end", "clock"); the name only
// helps a test find it.
using AlarmFactory = std::function<std::unique_ptr<Alarm>(std::string_view purpose)>;

// Alarms on Qt timers.
std::unique_ptr<Alarm> makeQtAlarm(std::string_view purpose);

} // namespace fretlark
