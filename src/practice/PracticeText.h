// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Place.h"
#include "practice/Question.h"

#include <span>
#include <string>

namespace fretlark {

// The words of practice, shown and spoken.

// "3rd string, 5th fret"; "open 3rd string".
std::string placeWords(Place place);

// "the 3rd string, 5th fret or the open 1st string"; joined by "and" instead
// where every place is meant.
std::string placeList(std::span<const Place> places, bool every);

// What a screen reader says for a question: "Name the note on the 3rd string,
// 5th fret", "Find F sharp on the 3rd string", "Find every F sharp", "Find the
// note on the stave: F sharp 4", "Name the note on the tab: 3rd string, 5th
// fret", "Find the note you hear".
std::string questionSpoken(const Question& question);

// A question in a few characters, for the list of missed notes: "D at 3rd
// string, 7th fret", "F# on the 3rd string", "every F#", "F#4".
std::string questionLabel(const Question& question);

} // namespace fretlark
