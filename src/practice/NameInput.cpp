// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/NameInput.h"

namespace fretlark {

bool NameInput::type(char key)
{
    // With nothing typed yet, a lowercase key is turned into uppercase and only A to G is taken,
    // so a first 'b' means the note B and not a flat.
    if (!name_) {
        const char letter = key >= 'a' && key <= 'z' ? char(key - 'a' + 'A') : key;
        if (letter < 'A' || letter > 'G')
            return false;
        name_ = NoteName { letter, Accidental::Natural };
        return true;
    }
    // Once a sign has been added, every further key is refused, which caps the name at one sharp
    // or flat.
    if (name_->accidental != Accidental::Natural)
        return false;
    if (key == '#')
        name_->accidental = Accidental::Sharp;
    else if (key == 'b' || key == 'B')
        name_->accidental = Accidental::Flat;
    else
        return false;
    return true;
}

void NameInput::clear() { name_.reset(); }

std::optional<NoteName> NameInput::submit()
{
    // Copied before clear() so the name survives; with no letter typed this returns nothing and
    // clearing changes nothing.
    const std::optional<NoteName> typed = name_;
    clear();
    return typed;
}

std::string NameInput::text() const { return name_ ? name_->text() : std::string(); }

} // namespace fretlark
