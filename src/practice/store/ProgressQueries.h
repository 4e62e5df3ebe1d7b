// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Exercise.h"
#include "practice/ProgressReport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <cstdint>
#include <optional>
#include <string_view>

namespace fretlark::store {

// Fills a progress report from the answers of its tuning: SQLite counts and
// orders over the indexes, so that only the results cross into C++.
class ProgressQueries {
public:
    ProgressQueries(const QSqlDatabase& db, int weakestCount, int confusionCount);

    // False, with error(), when a statement fails; the report is then partial.
    bool fill(ProgressReport& report);
    QSqlError error() const { return error_; }

private:
    bool places(ProgressReport& report);
    bool days(ProgressReport& report);
    bool weakest(ProgressReport& report);
    bool confusions(ProgressReport& report);

    bool prepare(QSqlQuery& query, const char* sql);
    // Binds the values in order and runs the query.
    bool run(QSqlQuery& query, const QVariantList& values);
    // The median of `count` answer times that `times` selects in order with
    // `values` and then LIMIT and OFFSET; nothing (outer) when it failed.
    std::optional<std::optional<std::int64_t>> median(
        QSqlQuery& times, QVariantList values, int count);

    QSqlDatabase db_;
    int weakestCount_;
    int confusionCount_;
    QSqlError error_;
};

// The words of a weak spot, from one of its answers: "Read the tab: D at 3rd
// string, 7th fret", "Read the stave: F#4", "Find the note: every F#".
std::string weakSpotLabel(
    Exercise exercise, FindMode findMode, Place place, int midiNote, std::string_view asked);

} // namespace fretlark::store
