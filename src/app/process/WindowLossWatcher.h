// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWidget;

namespace fretlark {

// Tells when a top-level window is destroyed by someone else: on X11 another
// client (xdotool windowclose, a crashed compositor) can destroy the program's
// window without any close request, and the toolkit carries on without it.
class WindowLossWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit WindowLossWatcher(QObject* parent = nullptr);
    ~WindowLossWatcher() override;

    // Watches this window from now on; its native window is made if need be.
    void watch(QWidget* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void lost();

private:
    QPointer<QWidget> window_;
    quintptr windowId_ = 0;
};

} // namespace fretlark
