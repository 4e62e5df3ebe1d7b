// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Place.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fretlark {

// What the learner's kept answers say, under one tuning, for the Progress
// window: the neck key by key, the days, and the weakest questions.

struct PlaceProgress {
    Place place;
    int attempts = 0;
    int right = 0;
    std::optional<std::int64_t> medianMs; // answer time; nothing without an answer
    std::int64_t lastSeenMs = 0; // wall clock of the latest answer
};

struct DayProgress {
    std::int64_t dayStartMs = 0; // local midnight that began the day, wall clock
    int attempts = 0;
    int right = 0;
    std::optional<std::int64_t> medianMs;
};

// An answer given instead of the right one, and how often: "F#" answered as "G".
struct Confusion {
    std::string asked;
    std::string given;
    int count = 0;
};

// A question the learner misses most or answers slowest.
struct WeakSpot {
    std::string questionKey; // questionKey()
    std::string label; // what the learner reads: a place or a note
    int attempts = 0;
    int wrong = 0;
    std::optional<std::int64_t> medianMs;
};

struct ProgressReport {
    std::string tuning; // AnswerRecord::tuning
    int answers = 0; // under this tuning
    std::vector<PlaceProgress> places; // each place asked at least once
    std::vector<DayProgress> days; // oldest first, days with answers only
    std::vector<WeakSpot> weakest; // weakest first
    std::vector<Confusion> confusions; // most frequent first
};

} // namespace fretlark
