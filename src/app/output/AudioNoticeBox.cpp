// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/AudioNoticeBox.h"

#include "platform/MessageBoxSink.h"

namespace fretlark {

AudioNoticeBox::AudioNoticeBox(MessageBoxSink& messageBox)
    : messageBox_(messageBox)
{
}

AudioNoticeHandler AudioNoticeBox::handler()
{
    // The text is converted on the calling thread. The queued call then runs show on this object's
    // thread, through its event loop.
    return [this](const std::string& text) {
        QMetaObject::invokeMethod(
            this, [this, text = QString::fromStdString(text)] { show(text); },
            Qt::QueuedConnection);
    };
}

void AudioNoticeBox::show(const QString& text)
{
    // A modal box runs its own event loop, in which the next word arrives.
    if (showing_) {
        // A word that is already waiting is not queued a second time.
        if (!waiting_.contains(text))
            waiting_.append(text);
        return;
    }
    showing_ = true;
    // Waiting words are shown in arrival order, and words that come during each box join waiting_.
    // showing_ stays true until the queue is empty.
    for (QString next = text;;) {
        const QByteArray utf8 = next.toUtf8();
        messageBox_.showMessage(kProgramTitle, std::string_view(utf8.constData(), utf8.size()));
        if (waiting_.isEmpty())
            break;
        next = waiting_.takeFirst();
    }
    showing_ = false;
}

} // namespace fretlark
