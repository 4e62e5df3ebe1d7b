// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/OpenAheadService.h"

namespace fretlark {

OpenAheadService::OpenAheadService(MidiService& service)
    : service_(service)
{
}

// The join comes first, so that result_ and handle_ are final before they are read.
OpenAheadService::~OpenAheadService()
{
    finishOpenAhead();
    if (pending_ && result_ == MidiResult::Ok)
        service_.close(handle_);
}

void OpenAheadService::openAhead(int deviceNumber, std::function<void()> before)
{
    // A second openAhead first waits for the previous open and closes its untaken device, so at
    // most one handle is ever left untaken.
    finishOpenAhead();
    if (pending_ && result_ == MidiResult::Ok)
        service_.close(handle_);
    pending_ = true;
    device_ = deviceNumber;
    // The worker writes only result_ and handle_, and runs before ahead of the open; the caller
    // reads them only after a join.
    worker_ = std::thread([this, deviceNumber, before = std::move(before)] {
        if (before)
            before();
        result_ = service_.open(deviceNumber, &handle_);
    });
}

void OpenAheadService::finishOpenAhead()
{
    if (worker_.joinable())
        worker_.join();
}

MidiResult OpenAheadService::open(int deviceNumber, MidiHandle* handle)
{
    finishOpenAhead();
    // For example, openAhead(0) followed by open(2): device 0 is closed if it opened, then device
    // 2 is opened directly.
    if (pending_ && deviceNumber != device_) {
        // Not the device start-up wanted after all: it goes before another
        // opens, as a port closed by the user would.
        pending_ = false;
        if (result_ == MidiResult::Ok)
            service_.close(handle_);
    }
    if (!pending_)
        return service_.open(deviceNumber, handle);
    // The result is taken only once, so a later open of the same device goes to the service. A
    // failed result is returned with *handle left untouched.
    pending_ = false;
    if (result_ == MidiResult::Ok)
        *handle = handle_;
    return result_;
}

MidiResult OpenAheadService::close(MidiHandle handle)
{
    // Joining the worker first keeps the service from being called from two threads at once.
    finishOpenAhead();
    return service_.close(handle);
}

MidiResult OpenAheadService::sendShortMsg(MidiHandle handle, std::uint32_t message)
{
    finishOpenAhead();
    return service_.sendShortMsg(handle, message);
}

std::string OpenAheadService::errorText(MidiResult result) const
{
    return service_.errorText(result);
}

} // namespace fretlark
