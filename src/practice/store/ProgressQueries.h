// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/Exercise.h"
#include "practice/ProgressReport.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <string_view>

namespace fretlark::store {

// Fills a progress report from the answers of its tuning: each part one
// statement whose counts and medians SQLite works out over the indexes, so
// that only the results cross into C++.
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
