// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/store/ProgressQueries.h"

#include "practice/NoteName.h"
#include "practice/PracticeText.h"
#include "practice/Question.h"
#include "practice/store/AnswerRows.h"
#include "practice/store/StoredNames.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace fretlark::store {

namespace {

// Each part counts its groups in one statement over a covering index, then
// reads each group's median answer time as one or two rows of the same
// index in order (LIMIT and OFFSET), so that only the results cross into C++.

constexpr const char* kPlaces
    = "SELECT string, fret, COUNT(*), SUM(right), MAX(answered_at_ms) FROM answers"
      " WHERE tuning = ? GROUP BY string, fret ORDER BY string, fret";
// Uses the same filter as one group of kPlaces. median() binds the last two values, LIMIT and
// OFFSET, after the three given here.
constexpr const char* kPlaceTimes = "SELECT answer_ms FROM answers"
                                    " WHERE tuning = ? AND string = ? AND fret = ?"
                                    " ORDER BY answer_ms LIMIT ? OFFSET ?";

// Days in the machine's time zone, as Qt has it; one day after another with
// answers, each found from the index by time.
constexpr const char* kNextAnswer
    = "SELECT MIN(answered_at_ms) FROM answers WHERE tuning = ? AND answered_at_ms >= ?";
// Each day is a half-open range, from its start up to the next day's start, so an answer at
// midnight is counted in one day only.
constexpr const char* kDayCounts
    = "SELECT COUNT(*), SUM(right) FROM answers"
      " WHERE tuning = ? AND answered_at_ms >= ? AND answered_at_ms < ?";
constexpr const char* kDayTimes = "SELECT answer_ms FROM answers"
                                  " WHERE tuning = ? AND answered_at_ms >= ? AND answered_at_ms < ?"
                                  " ORDER BY answer_ms LIMIT ? OFFSET ?";

// With right stored as 0 or 1, SUM(1 - right) counts the wrong answers.
constexpr const char* kQuestions = "SELECT question_key, COUNT(*), SUM(1 - right) FROM answers"
                                   " WHERE tuning = ? GROUP BY question_key";
constexpr const char* kQuestionTimes = "SELECT answer_ms FROM answers"
                                       " WHERE tuning = ? AND question_key = ?"
                                       " ORDER BY answer_ms LIMIT ? OFFSET ?";
// One of a question's answers, for its words.
constexpr const char* kQuestionWords
    = "SELECT exercise, find_mode, string, fret, midi_note, asked FROM answers"
      " WHERE tuning = ? AND question_key = ? ORDER BY answered_at_ms DESC LIMIT 1";

// A wrong key of the right name (the stave and by ear want the octave too)
// is no confusion of names.
constexpr const char* kConfusions
    = "SELECT asked, given, COUNT(*) AS times FROM answers"
      " WHERE tuning = ? AND right = 0 AND given <> '' AND given <> asked"
      " GROUP BY asked, given ORDER BY times DESC, asked, given LIMIT ?";

// Accepts only a letter A to G, optionally followed by # or b: "F#" gives F sharp and "Bb" gives B
// flat. "H", "F##" and "" give nothing.
std::optional<NoteName> nameOf(std::string_view text)
{
    if (text.empty() || text.size() > 2 || text[0] < 'A' || text[0] > 'G')
        return std::nullopt;
    NoteName name { text[0], Accidental::Natural };
    if (text.size() == 2) {
        if (text[1] != '#' && text[1] != 'b')
            return std::nullopt;
        name.accidental = text[1] == '#' ? Accidental::Sharp : Accidental::Flat;
    }
    return name;
}

} // namespace

// Builds a throwaway Question from the stored columns only to reuse its label wording.
std::string weakSpotLabel(
    Exercise exercise, FindMode findMode, Place place, int midiNote, std::string_view asked)
{
    Question question;
    question.exercise = exercise;
    question.findMode = findMode;
    question.place = place;
    question.string = place.string;
    const std::optional<NoteName> name = nameOf(asked);
    // An unreadable name falls back to noteName() of the MIDI note's pitch class. The spelling is
    // sharps unless the stored name is flat: "Bb" gives flats, while "C" or an unreadable name
    // gives sharps.
    question.name = name.value_or(noteName(pitchClassOf(midiNote), true));
    question.sharps = !name || name->accidental != Accidental::Flat;
    std::string label(exerciseTitle(exercise));
    // The stave and by ear ask a pitch, kept as such; the place is only where
    // it was shown.
    if (question.asksExactPitch())
        return label + ": " + pitchText(midiNote, question.sharps);
    return label + ": " + questionLabel(question);
}

ProgressQueries::ProgressQueries(const QSqlDatabase& db, int weakestCount, int confusionCount)
    : db_(db)
    , weakestCount_(weakestCount)
    , confusionCount_(confusionCount)
{
}

// The parts run in order and stop at the first failure, leaving the report partly filled.
// AnswerStore then replaces it with an empty one.
bool ProgressQueries::fill(ProgressReport& report)
{
    return places(report) && days(report) && weakest(report) && confusions(report);
}

bool ProgressQueries::prepare(QSqlQuery& query, const char* sql)
{
    // Each call replaces the query with a fresh one on db_, forward-only because its rows are read
    // once.
    query = QSqlQuery(db_);
    query.setForwardOnly(true);
    if (query.prepare(QString::fromLatin1(sql)))
        return true;
    error_ = query.lastError();
    return false;
}

bool ProgressQueries::run(QSqlQuery& query, const QVariantList& values)
{
    // Values are bound by position. A prepared query is run again with new values for each group,
    // which is how median() is used.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (query.exec())
        return true;
    error_ = query.lastError();
    return false;
}

// An empty outer value means an SQL error, with error_ set; an empty inner value means there were
// no times. For 5 answers, LIMIT 1 OFFSET 2 reads the 3rd time. For 4 answers, LIMIT 2 OFFSET 1
// reads the 2nd and 3rd, and their sum is divided as integers.
std::optional<std::optional<std::int64_t>> ProgressQueries::median(
    QSqlQuery& times, QVariantList values, int count)
{
    // The middle time, or for an even count the mean of the two middle ones
    // rounded down, as AnswerTimes has it.
    if (count <= 0)
        return std::optional<std::int64_t> {};
    // values is taken by value, so appending LIMIT and OFFSET leaves the caller's list unchanged.
    values << (2 - count % 2) << (count - 1) / 2;
    if (!run(times, values))
        return std::nullopt;
    std::int64_t sum = 0;
    int read = 0;
    while (times.next()) {
        sum += times.value(0).toLongLong();
        ++read;
    }
    // finish() lets the same prepared query run again for the next group.
    times.finish();
    if (read == 0)
        return std::optional<std::int64_t> {};
    return std::optional<std::int64_t> { sum / read };
}

bool ProgressQueries::places(ProgressReport& report)
{
    const QString tuning = qtext(report.tuning);
    QSqlQuery groups;
    QSqlQuery times;
    // All groups are read in full before any median is asked for, so only one statement is being
    // stepped at a time.
    if (!prepare(groups, kPlaces) || !prepare(times, kPlaceTimes) || !run(groups, { tuning }))
        return false;
    report.answers = 0;
    while (groups.next()) {
        PlaceProgress place;
        place.place = { groups.value(0).toInt(), groups.value(1).toInt() };
        place.attempts = groups.value(2).toInt();
        place.right = groups.value(3).toInt();
        place.lastSeenMs = groups.value(4).toLongLong();
        // Every answer under the tuning falls in exactly one place group, so this sum is the
        // tuning's answer count.
        report.answers += place.attempts;
        report.places.push_back(place);
    }
    for (PlaceProgress& place : report.places) {
        const auto median
            = this->median(times, { tuning, place.place.string, place.place.fret }, place.attempts);
        if (!median)
            return false;
        place.medianMs = *median;
    }
    return true;
}

bool ProgressQueries::days(ProgressReport& report)
{
    const QString tuning = qtext(report.tuning);
    QSqlQuery next;
    QSqlQuery counts;
    QSqlQuery times;
    if (!prepare(next, kNextAnswer) || !prepare(counts, kDayCounts) || !prepare(times, kDayTimes))
        return false;
    // Starting from the smallest time, each pass finds the earliest answer at or after `from` and
    // takes its local day. It then moves `from` to the next day's start, so days without answers
    // cost no query. The loop ends when MIN gives NULL.
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        // A run that succeeds yet yields no row ends the loop as done; only a run error makes it
        // fail.
        if (!run(next, { tuning, from }) || !next.next())
            return error_.type() == QSqlError::NoError;
        if (next.value(0).isNull())
            return true;
        const QDate date = QDateTime::fromMSecsSinceEpoch(next.value(0).toLongLong()).date();
        next.finish();
        DayProgress day;
        day.dayStartMs = date.startOfDay().toMSecsSinceEpoch();
        // The end is the next date's start, not start plus 24 hours, so a day around a clock
        // change is 23 or 25 hours long.
        const qint64 end = date.addDays(1).startOfDay().toMSecsSinceEpoch();
        if (!run(counts, { tuning, qint64(day.dayStartMs), end }) || !counts.next())
            return false;
        day.attempts = counts.value(0).toInt();
        day.right = counts.value(1).toInt();
        counts.finish();
        const auto median
            = this->median(times, { tuning, qint64(day.dayStartMs), end }, day.attempts);
        if (!median)
            return false;
        day.medianMs = *median;
        report.days.push_back(day);
        from = end;
    }
}

bool ProgressQueries::weakest(ProgressReport& report)
{
    const QString tuning = qtext(report.tuning);
    QSqlQuery groups;
    QSqlQuery times;
    if (!prepare(groups, kQuestions) || !prepare(times, kQuestionTimes) || !run(groups, { tuning }))
        return false;
    std::vector<WeakSpot> spots;
    while (groups.next()) {
        WeakSpot spot;
        spot.questionKey = groups.value(0).toString().toStdString();
        spot.attempts = groups.value(1).toInt();
        spot.wrong = groups.value(2).toInt();
        spots.push_back(std::move(spot));
    }
    for (WeakSpot& spot : spots) {
        const auto median = this->median(times, { tuning, qtext(spot.questionKey) }, spot.attempts);
        if (!median)
            return false;
        spot.medianMs = *median;
    }
    // The most often missed first (by share, then by count), then the slowest.
    std::sort(spots.begin(), spots.end(), [](const WeakSpot& a, const WeakSpot& b) {
        // Shares are compared by multiplying across in 64 bits rather than dividing. For 3 wrong
        // of 4 against 5 wrong of 10, 3·10 = 30 beats 5·4 = 20, so the first ranks weaker.
        const std::int64_t missA = std::int64_t(a.wrong) * b.attempts;
        const std::int64_t missB = std::int64_t(b.wrong) * a.attempts;
        if (missA != missB)
            return missA > missB;
        if (a.wrong != b.wrong)
            return a.wrong > b.wrong;
        if (a.medianMs != b.medianMs)
            return a.medianMs > b.medianMs;
        // The question key breaks the last tie, keeping the order the same from run to run.
        return a.questionKey < b.questionKey;
    });
    QSqlQuery words;
    if (!prepare(words, kQuestionWords))
        return false;
    for (WeakSpot& spot : spots) {
        // Labels are looked up only until weakestCount_ spots are kept. A spot whose latest row
        // has unknown codes is skipped, and the next spot takes its place.
        if (int(report.weakest.size()) >= weakestCount_)
            break;
        if (!run(words, { tuning, qtext(spot.questionKey) }))
            return false;
        if (!words.next())
            continue;
        const auto exercise = exerciseOfCode(words.value(0).toString().toStdString());
        const auto findMode = findModeOfCode(words.value(1).toString().toStdString());
        if (exercise && findMode) {
            spot.label = weakSpotLabel(*exercise, *findMode,
                { words.value(2).toInt(), words.value(3).toInt() }, words.value(4).toInt(),
                words.value(5).toString().toStdString());
            report.weakest.push_back(std::move(spot));
        }
        words.finish();
    }
    return true;
}

bool ProgressQueries::confusions(ProgressReport& report)
{
    QSqlQuery query;
    // The statement leaves out right answers, empty names and answers naming the asked note, and
    // the LIMIT is bound to confusionCount_.
    if (!prepare(query, kConfusions) || !run(query, { qtext(report.tuning), confusionCount_ }))
        return false;
    while (query.next())
        report.confusions.push_back({ query.value(0).toString().toStdString(),
            query.value(1).toString().toStdString(), query.value(2).toInt() });
    return true;
}

} // namespace fretlark::store
