// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace fretlark {

class FretboardView;
class KeyPlayer;
struct PlayerState;

// The letter keys A to G play A3 to G4 while held. Key events reach the fret
// keys only while one of them has the focus, which every press puts back on the
// hidden key 0 so that later presses keep arriving here.
class KeyboardPlay {
public:
    KeyboardPlay(const FretboardView& view, PlayerState& state, KeyPlayer& player,
        std::function<void()> focusKeyZero);

    // A key press or release on any fret key, by virtual-key code. The key that
    // had the focus and the shift state do not matter.
    void onKeyDown(int keyCode);
    void onKeyUp(int keyCode);

    // A click on the note letter: the caption to show, if any. While the F of
    // the 1st string is down the letter reads "F"; otherwise it stays as it is.
    std::optional<std::string_view> onNoteLetterClicked() const;

private:
    const FretboardView& view_;
    PlayerState& state_;
    KeyPlayer& player_;
    std::function<void()> focusKeyZero_;
};

} // namespace fretlark
