// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/AnswerRecord.h"

#include <QString>

#include <optional>

class QSqlQuery;

namespace fretlark::store {

// The columns of an answer, in the order recordOfRow() reads them.
inline constexpr const char* kAnswerColumns
    = "answered_at_ms, exercise, find_mode, tuning, question_key, string, fret, midi_note,"
      " asked, given, given_string, given_fret, right, answer_ms";

// The answer on the query's current row, selected as kAnswerColumns; nothing
// for a row whose exercise or way of finding this program does not know.
std::optional<AnswerRecord> recordOfRow(const QSqlQuery& query);

inline QString qtext(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace fretlark::store
