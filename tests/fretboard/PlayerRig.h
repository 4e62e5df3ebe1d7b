// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeEventPump.h"
#include "FakeFretboardView.h"
#include "RecordingMessageBox.h"
#include "RecordingMidiService.h"
#include "fretboard/HoverHandler.h"
#include "fretboard/KeyPlayer.h"
#include "fretboard/KeyboardPlay.h"
#include "fretboard/PlayerState.h"
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"

#include <cstdio>
#include <string>
#include <vector>

namespace fretlark::test {

// One log of what reaches the outside world, in order: MIDI messages as
// "<status hex> <data1> <data2>", the pump's "process" and "sleep <ms>", and
// the view's "repaint".
using Timeline = std::vector<std::string>;

inline std::string msg(int status, int data1, int data2)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02X %d %d", status, data1, data2);
    return text;
}

// The 32 messages that silence every channel.
inline Timeline allNotesOff()
{
    Timeline out;
    for (const RecordingMidiService::Message& m : allNotesOffMessages())
        out.push_back(msg(m.status, m.data1, m.data2));
    return out;
}

class TimelineMidiService : public RecordingMidiService {
public:
    explicit TimelineMidiService(Timeline& timeline)
        : timeline_(timeline)
    {
    }
    MidiResult sendShortMsg(MidiHandle handle, std::uint32_t message) override
    {
        timeline_.push_back(msg(message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF));
        return RecordingMidiService::sendShortMsg(handle, message);
    }

private:
    Timeline& timeline_;
};

// The fretboard's player wired to fakes, with the port open.
struct PlayerRig {
    Timeline timeline;
    TimelineMidiService service { timeline };
    RecordingMessageBox boxes;
    MIDI_OUT port { service, boxes };
    MIDI_CMD midi { port };
    FakeEventPump pump;
    FakeFretboardView view;
    PlayerState state;
    int focusCalls = 0;
    KeyPlayer player { view, midi, pump, state };
    HoverHandler hover { view, midi, pump, state, player };
    KeyboardPlay keyboard { view, state, player, [this] { ++focusCalls; } };

    // What a test runs at the event-processing points.
    std::function<void()> pendingEvents;

    PlayerRig()
    {
        port.OpenOutputPort(0);
        pump.onProcess = [this] {
            timeline.push_back("process");
            if (pendingEvents)
                pendingEvents();
        };
        pump.onSleep = [this](int ms) { timeline.push_back("sleep " + std::to_string(ms)); };
        view.onCall = [this](const FakeFretboardView::Call& call) {
            if (call.kind == FakeFretboardView::Call::Repaint)
                timeline.push_back("repaint");
        };
    }
};

inline Timeline operator+(Timeline a, const Timeline& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace fretlark::test
