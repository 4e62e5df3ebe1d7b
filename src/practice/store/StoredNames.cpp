// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/store/StoredNames.h"

#include <array>
#include <utility>

namespace fretlark::store {

namespace {

// Each enumerator and each code appears once, so the lookups in both directions are inverses for
// every listed pair.
constexpr std::array<std::pair<Exercise, std::string_view>, 5> kExerciseCodes = { {
    { Exercise::NameTheNote, "name" },
    { Exercise::FindTheNote, "find" },
    { Exercise::ReadTheStave, "stave" },
    { Exercise::ReadTheTab, "tab" },
    { Exercise::ByEar, "ear" },
} };

constexpr std::array<std::pair<FindMode, std::string_view>, 2> kFindModeCodes = { {
    { FindMode::OnString, "string" },
    { FindMode::EveryPlace, "every" },
} };

// A linear search over at most five entries; a value missing from the table yields an empty view.
template <typename T, std::size_t N>
std::string_view codeOf(const std::array<std::pair<T, std::string_view>, N>& table, T value)
{
    for (const auto& [v, code] : table)
        if (v == value)
            return code;
    return {};
}

// The reverse lookup; an unknown or empty code yields nullopt rather than falling back to a
// default value.
template <typename T, std::size_t N>
std::optional<T> valueOf(
    const std::array<std::pair<T, std::string_view>, N>& table, std::string_view code)
{
    for (const auto& [v, c] : table)
        if (c == code)
            return v;
    return std::nullopt;
}

} // namespace

std::string_view exerciseCode(Exercise exercise) { return codeOf(kExerciseCodes, exercise); }
std::optional<Exercise> exerciseOfCode(std::string_view code)
{
    return valueOf(kExerciseCodes, code);
}

std::string_view findModeCode(FindMode mode) { return codeOf(kFindModeCodes, mode); }
std::optional<FindMode> findModeOfCode(std::string_view code)
{
    return valueOf(kFindModeCodes, code);
}

} // namespace fretlark::store
