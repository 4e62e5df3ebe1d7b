// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process/WindowLossWatcher.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace fretlark {

namespace {
// The top bit marks events sent by another client rather than by the server.
constexpr uint8_t kEventTypeMask = 0x7f;
} // namespace

WindowLossWatcher::WindowLossWatcher(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowLossWatcher::~WindowLossWatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowLossWatcher::watch(QWidget* window)
{
    window_ = window;
    windowId_ = window->winId();
}

bool WindowLossWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (windowId_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & kEventTypeMask) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // When the toolkit itself replaces the native window, the widget no longer
    // holds the old one by the time the news arrives.
    if (destroyed->window == windowId_ && window_ && window_->internalWinId() == windowId_) {
        windowId_ = 0;
        emit lost();
    }
    return false;
}

} // namespace fretlark
