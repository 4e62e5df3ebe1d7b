// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/KeyboardPlay.h"

#include "fretboard/FretboardView.h"
#include "fretboard/KeyPlayer.h"
#include "fretboard/PlayerState.h"

#include <utility>

namespace fretlark {

namespace {
constexpr int kFirstStringF = 27; // F4, the 1st string at the 1st fret
} // namespace

KeyboardPlay::KeyboardPlay(const FretboardView& view, PlayerState& state, KeyPlayer& player,
    std::function<void()> focusKeyZero)
    : view_(view)
    , state_(state)
    , player_(player)
    , focusKeyZero_(std::move(focusKeyZero))
{
}

void KeyboardPlay::onKeyDown(int keyCode)
{
    if (focusKeyZero_)
        focusKeyZero_();
    // A key event may arrive in the middle of a hover; its note is the
    // keyboard's own and must sound.
    state_.HoverActive = 0;
    const int index = player_.LetterToKey(keyCode);
    player_.PressKey(index);
}

void KeyboardPlay::onKeyUp(int keyCode)
{
    state_.HoverActive = 0;
    // Found again from the code, so that letters released in any order each
    // stop their own note.
    const int index = player_.LetterToKey(keyCode);
    player_.ReleaseKey(index);
}

std::optional<std::string_view> KeyboardPlay::onNoteLetterClicked() const
{
    if (view_.keyValue(kFirstStringF) == 1)
        return "F";
    return std::nullopt;
}

} // namespace fretlark
