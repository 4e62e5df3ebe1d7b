// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Place.h"
#include "practice/ProgressReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fretlark {

// The words of the Progress window, as plain text.

// An answer time in seconds and tenths: "1.8 s" (rounded).
std::string secondsText(std::int64_t milliseconds);
// A share right as a whole percentage: "75 %".
std::string percentText(int right, int attempts);
// How long ago, from the wall clock: "just now", "5 minutes ago", "3 hours
// ago", "1 day ago", "12 days ago".
std::string agoText(std::int64_t thenMs, std::int64_t nowMs);

// The pitch a place sounds under a tuning kept with the answers ("E2 A2 D3 G3
// B3 E4", 6th string first); the standard tuning's for a name that is not six
// pitches.
int placeMidiNote(Place place, std::string_view tuning);

// A key of the map as its tooltip and screen readers give it:
// "3rd string, 5th fret (C): 12 answers, 75 % right, median 1.8 s, last seen
// 2 days ago"; "Open 1st string (E): not asked yet".
std::string placeTitle(Place place, std::string_view note); // "3rd string, 5th fret (C)"
std::string placeSummary(
    Place place, std::string_view note, const PlaceProgress* progress, std::int64_t nowMs);

// "F# answered as G (5×)".
std::string confusionText(const Confusion& confusion);

// The file an export suggests: "fretlark-answers-2026-12-13.csv".
std::string exportFileName(int year, int month, int day);

} // namespace fretlark
