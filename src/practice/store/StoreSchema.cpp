// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/store/StoreSchema.h"

#include "practice/AnswerRecord.h"

#include <array>

namespace fretlark::store {

namespace {

// A step is never changed once released: a file of that version out there
// was made by it. Changes are a new step.
constexpr std::array<std::string_view, 1> kVersion1 = {
    "CREATE TABLE answers ("
    " id INTEGER PRIMARY KEY,"
    " answered_at_ms INTEGER NOT NULL," // wall clock, ms since 1970 UTC
    " exercise TEXT NOT NULL," // StoredNames: "name", "find", "stave", "tab", "ear"
    " find_mode TEXT NOT NULL," // "string" or "every"
    " question_key TEXT NOT NULL,"
    " string INTEGER NOT NULL,"
    " fret INTEGER NOT NULL,"
    " midi_note INTEGER NOT NULL,"
    " asked TEXT NOT NULL,"
    " given TEXT NOT NULL,"
    " given_string INTEGER," // a clicked key; NULL for a typed name
    " given_fret INTEGER,"
    " right INTEGER NOT NULL,"
    " answer_ms INTEGER NOT NULL)",
};

// Answers before version 2 were all given under the standard tuning. Each
// index covers what its reader needs, so that SQLite counts and orders over
// the index alone, without a look at the rows.
constexpr std::array<std::string_view, 5> kVersion2 = {
    "ALTER TABLE answers ADD COLUMN tuning TEXT NOT NULL DEFAULT 'E2 A2 D3 G3 B3 E4'",
    // The chooser's history: an exercise's latest answers per question.
    "CREATE INDEX answers_by_question"
    " ON answers (tuning, exercise, find_mode, question_key, answered_at_ms)",
    // The report's places, and their answer times in order for the medians.
    "CREATE INDEX answers_by_place"
    " ON answers (tuning, string, fret, answer_ms, right, answered_at_ms)",
    // The report's questions, the same.
    "CREATE INDEX answers_by_key ON answers (tuning, question_key, answer_ms, right)",
    // The report's days.
    "CREATE INDEX answers_by_time ON answers (tuning, answered_at_ms, right, answer_ms)",
};

static_assert(kVersion2[0].find(kStandardTuningName) != std::string_view::npos);

constexpr std::array<SchemaStep, 2> kSteps = { {
    { 1, kVersion1 },
    { 2, kVersion2 },
} };

static_assert(kSteps.back().to == kSchemaVersion);

} // namespace

std::span<const SchemaStep> schemaSteps() { return kSteps; }

} // namespace fretlark::store
