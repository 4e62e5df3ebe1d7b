// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace fretlark {

namespace {

// The signals that end the program through its Quit sequence.
constexpr std::array kQuitSignals { SIGTERM, SIGINT, SIGHUP };
// Read and write ends of the pipe; the handler may touch only these.
int pipeFds[2] = { -1, -1 };

// Does nothing but one write, which may be called inside a signal handler. errno is restored so
// that the interrupted code sees its own value.
extern "C" void onQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The pipe is non-blocking, so when it is full the byte is dropped rather than the handler
    // blocking.
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = savedErrno;
}

void setDisposition(void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    // All three signals are blocked while the handler runs, so one handler call is never
    // interrupted by another.
    sigemptyset(&action.sa_mask);
    for (int s : kQuitSignals)
        sigaddset(&action.sa_mask, s);
    // Interrupted system calls are restarted instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : kQuitSignals)
        ::sigaction(s, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    // The pipe is made once per process. If one exists already or pipe2 fails, no notifier or
    // handler is installed, and the destructor then does nothing.
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::onReadable);
    setDisposition(onQuitSignal);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_)
        return;
    setDisposition(SIG_DFL);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

// Drains every pending byte and keeps the first. Signal numbers are never 0, so 0 means nothing
// was read.
void QuitSignals::onReadable()
{
    unsigned char byte = 0;
    int first = 0;
    while (::read(pipeFds[0], &byte, 1) == 1)
        if (first == 0)
            first = byte;
    if (first == 0)
        return;
    // The defaults are restored before the Qt signal is emitted, so a second signal ends the
    // process directly.
    setDisposition(SIG_DFL);
    emit received(first);
}

} // namespace fretlark
