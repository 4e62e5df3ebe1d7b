// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/practice/Alarm.h"

#include <map>
#include <memory>
#include <string>

namespace fretlark::test {

// An alarm that waits for the test: ring() is the end of the wait.
class FakeAlarm : public Alarm {
public:
    int interval = 0; // of the last start
    bool repeating = false;

    void start(int milliseconds) override { begin(milliseconds, false); }
    void startRepeating(int milliseconds) override { begin(milliseconds, true); }
    void stop() override { running_ = false; }
    bool running() const override { return running_; }

    void ring()
    {
        if (!repeating)
            running_ = false;
        if (onRing)
            onRing();
    }

private:
    void begin(int milliseconds, bool repeats)
    {
        interval = milliseconds;
        repeating = repeats;
        running_ = true;
    }

    bool running_ = false;
};

// Makes fake alarms and finds them again by their purpose.
class FakeAlarms {
public:
    AlarmFactory factory()
    {
        return [this](std::string_view purpose) {
            auto alarm = std::make_unique<FakeAlarm>();
            made_[std::string(purpose)] = alarm.get();
            return alarm;
        };
    }
    FakeAlarm& operator[](const std::string& purpose) { return *made_.at(purpose); }

private:
    std::map<std::string, FakeAlarm*> made_;
};

} // namespace fretlark::test
