// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Exercise.h"

#include <optional>
#include <string_view>

namespace fretlark::store {

// The exercises and the ways of finding a note as the answers file and its
// export spell them: short words that stay the same whatever the program
// calls them or however it orders them.
std::string_view exerciseCode(Exercise exercise); // "name", "find", "stave", "tab", "ear"
std::optional<Exercise> exerciseOfCode(std::string_view code);

std::string_view findModeCode(FindMode mode); // "string", "every"
std::optional<FindMode> findModeOfCode(std::string_view code);

} // namespace fretlark::store
