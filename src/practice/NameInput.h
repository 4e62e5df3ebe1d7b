// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/NoteName.h"

#include <optional>
#include <string>
#include <string_view>

namespace fretlark {

// The shown help for typing a note name.
inline constexpr std::string_view kNameInputHelp
    = "Type the letter, then # for sharp or b for flat, then Enter";

// A note name typed on the computer keyboard, one key at a time.
//
// The first key is always the letter, A to G in either case. Only after it does
// 'b' (or 'B') mean a flat, and '#' a sharp: "b" alone is the note B, "bb" is
// B flat, "Bb" the same. Anything else, and any key after the sign, is
// ignored; the window maps Backspace to clear() and Enter to submit(). Esc is
// the window's.
class NameInput {
public:
    // Takes a typed character; false when it was ignored.
    bool type(char key);
    // Backspace: starts again.
    void clear();
    // Enter: the typed name, and the input starts again; nothing (and the input
    // kept) while no letter has been typed.
    std::optional<NoteName> submit();
    // What has been typed, for the window to show: "", "F", "F#", "Bb".
    std::string text() const;

private:
    std::optional<NoteName> name_;
};

} // namespace fretlark
