// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace fretlark {

class EventPump;
class FretboardView;
class KeyPlayer;
class MIDI_CMD;
struct PlayerState;

// What a pointer move over a fret key does: show that key, its note and its
// tab, sound it for 800 ms, then silence every channel.
//
// The strike inside a sequence lets pending window events run, so a further
// pointer move can start a sequence nested inside the first. One nested
// sequence is let through, so that a single quick move still plays the key
// the pointer went to; deeper moves are dropped, so that a sweep across the
// neck cannot grow the stack or block the window for longer than two holds.
class HoverHandler {
public:
    // Sequences that may run at once: the outer one and one nested in it.
    static constexpr int kMaxDepth = 2;
    static constexpr int kHoldMs = 800;

    HoverHandler(FretboardView& view, MIDI_CMD& midi, EventPump& pump, PlayerState& state,
        KeyPlayer& player);

    // A pointer move over the key with this index. Every move, even within one
    // key, runs the whole sequence again.
    void onKeyMouseMove(int index);

    int depth() const { return depth_; }
    int deepestDepth() const { return deepest_; }
    int droppedMoves() const { return dropped_; }

private:
    void runSequence(int index);

    FretboardView& view_;
    MIDI_CMD& midi_;
    EventPump& pump_;
    PlayerState& state_;
    KeyPlayer& player_;
    int depth_ = 0;
    int deepest_ = 0;
    int dropped_ = 0;
};

} // namespace fretlark
