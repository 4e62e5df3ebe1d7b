// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtEventPump.h"

#include <QCoreApplication>
#include <QThread>

namespace fretlark {

void QtEventPump::sleepMs(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    else
        QThread::yieldCurrentThread();
}

void QtEventPump::processPendingEvents()
{
    // Posted events first (deferred repaints, queued input), then whatever the
    // window system has waiting; never blocks for new events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace fretlark
