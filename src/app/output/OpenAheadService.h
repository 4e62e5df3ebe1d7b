// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiService.h"

#include <functional>
#include <thread>

namespace fretlark {

// Lets start-up open device 0 while the window is being built: openAhead()
// starts the open on a worker thread, and the load sequence's own open() of
// that device waits for it and hands over its result, so that what the user
// sees (an error box of the open, then the window) keeps its order. Every other
// call passes straight to the service underneath, on the caller's thread.
class OpenAheadService : public MidiService {
public:
    explicit OpenAheadService(MidiService& service);
    // Waits for an open still under way; a device opened ahead that nobody
    // took is closed (at the latest here; an open of another device closes it
    // first).
    ~OpenAheadService() override;
    OpenAheadService(const OpenAheadService&) = delete;
    OpenAheadService& operator=(const OpenAheadService&) = delete;

    // Nothing else may call the service until the open() that takes this
    // result: the service need not be thread-safe. The worker first runs
    // `before`, if given: other start-up work that is needed soon after.
    void openAhead(int deviceNumber, std::function<void()> before = {});

    MidiResult open(int deviceNumber, MidiHandle* handle) override;
    MidiResult close(MidiHandle handle) override;
    MidiResult sendShortMsg(MidiHandle handle, std::uint32_t message) override;
    std::string errorText(MidiResult result) const override;

private:
    void finishOpenAhead();

    MidiService& service_;
    std::thread worker_;
    bool pending_ = false; // an open ahead whose result nobody has taken
    int device_ = 0;
    // Written by the worker, read only after it has been joined.
    MidiResult result_ = MidiResult::Ok;
    MidiHandle handle_ = 0;
};

} // namespace fretlark
