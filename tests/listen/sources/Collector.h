// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gathers what a NoteSource reports on its own thread, for a test to wait on.

#include "listen/sources/NoteSource.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fretlark::test {

// Each callback from events() updates its record under mutex_ and then wakes every waiter, so a
// test can block in waitFor until the source's thread has reported enough. The callbacks capture
// this, so the Collector must outlive whatever holds them.
class Collector {
public:
    NoteSourceEvents events()
    {
        NoteSourceEvents events;
        // Of each heard note only its MIDI number is kept; readings are only counted.
        events.heard
            = [this](const HeardNote& note) { add([&] { notes_.push_back(note.midiNote); }); };
        events.reading = [this](const PitchReading&) { add([&] { ++readings_; }); };
        events.notice = [this](const std::string& text) { add([&] { notices_.push_back(text); }); };
        events.gone = [this](const std::string& why) { add([&] { gone_.push_back(why); }); };
        return events;
    }

    // Waits until `ready` holds, for at most `seconds`; says whether it did.
    bool waitFor(const std::function<bool(const Collector&)>& ready, double seconds)
    {
        // wait_for runs ready while holding mutex_, so a condition must use the ...Held accessors,
        // not the getters below, which would lock mutex_ again.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(
            lock, std::chrono::duration<double>(seconds), [&] { return ready(*this); });
    }

    // Each getter returns a copy taken under the lock, a snapshot the reporting thread cannot
    // change afterwards.
    std::vector<int> notes() const { return locked(notes_); }
    int readings() const { return locked(readings_); }
    std::vector<std::string> notices() const { return locked(notices_); }
    std::vector<std::string> gone() const { return locked(gone_); }

    // For waitFor's conditions, which run under the lock already.
    const std::vector<int>& notesHeld() const { return notes_; }
    int readingsHeld() const { return readings_; }
    const std::vector<std::string>& noticesHeld() const { return notices_; }
    const std::vector<std::string>& goneHeld() const { return gone_; }

private:
    template <typename F> void add(F change)
    {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        // Notifying after the lock is released lets a woken waiter take mutex_ at once.
        changed_.notify_all();
    }
    template <typename T> T locked(const T& value) const
    {
        std::lock_guard lock(mutex_);
        return value;
    }

    // Mutable so the const getters can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> notes_;
    int readings_ = 0;
    std::vector<std::string> notices_;
    std::vector<std::string> gone_;
};

} // namespace fretlark::test
