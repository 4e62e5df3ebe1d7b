// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/Alarm.h"

#include <QTimer>

namespace fretlark {

namespace {

// The timer is a member, so it is destroyed with the alarm, and no timeout can reach onRing after
// that.
class QtAlarm : public Alarm {
public:
    explicit QtAlarm(std::string_view purpose)
    {
        timer_.setObjectName(QString::fromUtf8(purpose.data(), qsizetype(purpose.size())));
        // onRing is checked at each ring, so it may be set or replaced after construction; an
        // empty one rings silently.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (onRing)
                onRing();
        });
    }

    // The single-shot flag is set on every start, so one alarm can switch between ringing once and
    // repeating; QTimer::start restarts an active timer.
    void start(int milliseconds) override
    {
        timer_.setSingleShot(true);
        timer_.start(milliseconds);
    }
    void startRepeating(int milliseconds) override
    {
        timer_.setSingleShot(false);
        timer_.start(milliseconds);
    }
    void stop() override { timer_.stop(); }
    // A single-shot alarm reports not running once it has rung.
    bool running() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<Alarm> makeQtAlarm(std::string_view purpose)
{
    return std::make_unique<QtAlarm>(purpose);
}

} // namespace fretlark
