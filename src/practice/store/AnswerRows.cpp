// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/store/AnswerRows.h"

#include "practice/store/StoredNames.h"

#include <QSqlQuery>
#include <QVariant>

namespace fretlark::store {

// Reads columns by position, so the indices here must follow kAnswerColumns: 0 is answered_at_ms
// and 13 is answer_ms. The exercise and find mode are decoded first, and an unknown code in either
// drops the whole row rather than guessing a value.
std::optional<AnswerRecord> recordOfRow(const QSqlQuery& query)
{
    const std::optional<Exercise> exercise
        = exerciseOfCode(query.value(1).toString().toStdString());
    const std::optional<FindMode> findMode
        = findModeOfCode(query.value(2).toString().toStdString());
    if (!exercise || !findMode)
        return std::nullopt;
    AnswerRecord record;
    record.answeredAtMs = query.value(0).toLongLong();
    record.exercise = *exercise;
    record.findMode = *findMode;
    record.tuning = query.value(3).toString().toStdString();
    record.questionKey = query.value(4).toString().toStdString();
    record.place = { query.value(5).toInt(), query.value(6).toInt() };
    record.midiNote = query.value(7).toInt();
    record.asked = query.value(8).toString().toStdString();
    record.given = query.value(9).toString().toStdString();
    // A given place is kept only when both its string and fret are non-null. A typed name is
    // stored with both as NULL, and a row with just one of them set reads as no place at all.
    if (!query.value(10).isNull() && !query.value(11).isNull())
        record.givenPlace = Place { query.value(10).toInt(), query.value(11).toInt() };
    // Any nonzero stored value counts as right.
    record.right = query.value(12).toInt() != 0;
    record.answerMs = query.value(13).toLongLong();
    return record;
}

} // namespace fretlark::store
