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

namespace fretlark::store {

namespace {

// Medians the way AnswerTimes has them: the middle answer time, or for an
// even count the mean of the two middle ones rounded down. Each row of
// `ranked` carries its group, its rank k among the group's times from 1 and
// the group's count n; the middle ranks are (n + 1) / 2 and (n + 2) / 2, one
// rank for an odd n. (Times are never negative, so integer division is the
// rounding down.)
constexpr const char* kMiddleRanks = "k IN ((n + 1) / 2, (n + 2) / 2)";

// Per place: the count, the right ones and the latest answer ride along in
// the same window pass that ranks the times.
constexpr const char* kPlaces
    = "SELECT string, fret, n, rights, last, SUM(answer_ms) / COUNT(*) FROM ("
      " SELECT string, fret, answer_ms,"
      "  ROW_NUMBER() OVER (PARTITION BY string, fret ORDER BY answer_ms) AS k,"
      "  COUNT(*) OVER p AS n, SUM(right) OVER p AS rights, MAX(answered_at_ms) OVER p AS last"
      " FROM answers WHERE tuning = ?"
      " WINDOW p AS (PARTITION BY string, fret))"
      " WHERE %1 GROUP BY string, fret ORDER BY string, fret";

constexpr const char* kDays
    = "SELECT day, n, rights, SUM(answer_ms) / COUNT(*) FROM ("
      " SELECT day, answer_ms,"
      "  ROW_NUMBER() OVER (PARTITION BY day ORDER BY answer_ms) AS k,"
      "  COUNT(*) OVER d AS n, SUM(right) OVER d AS rights"
      " FROM (SELECT date(answered_at_ms / 1000, 'unixepoch', 'localtime') AS day, answer_ms,"
      "   right FROM answers WHERE tuning = ?)"
      " WINDOW d AS (PARTITION BY day))"
      " WHERE %1 GROUP BY day ORDER BY day";

// Per question, with one of its answers for the words.
constexpr const char* kQuestions
    = "SELECT question_key, n, wrong, SUM(answer_ms) / COUNT(*),"
      "  exercise, find_mode, string, fret, midi_note, asked FROM ("
      " SELECT question_key, answer_ms, exercise, find_mode, string, fret, midi_note, asked,"
      "  ROW_NUMBER() OVER (PARTITION BY question_key ORDER BY answer_ms) AS k,"
      "  COUNT(*) OVER q AS n, SUM(1 - right) OVER q AS wrong"
      " FROM answers WHERE tuning = ?"
      " WINDOW q AS (PARTITION BY question_key))"
      " WHERE %1 GROUP BY question_key";

// A wrong key of the right name (the stave and by ear want the octave too)
// is no confusion of names.
constexpr const char* kConfusions
    = "SELECT asked, given, COUNT(*) AS times FROM answers"
      " WHERE tuning = ? AND right = 0 AND given <> '' AND given <> asked"
      " GROUP BY asked, given ORDER BY times DESC, asked, given LIMIT ?";

QString withMiddleRanks(const char* sql) { return QString::fromLatin1(sql).arg(kMiddleRanks); }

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

std::int64_t localMidnightMs(const QString& day)
{
    const QDate date = QDate::fromString(day, Qt::ISODate);
    return date.isValid() ? date.startOfDay().toMSecsSinceEpoch() : 0;
}

} // namespace

std::string weakSpotLabel(
    Exercise exercise, FindMode findMode, Place place, int midiNote, std::string_view asked)
{
    Question question;
    question.exercise = exercise;
    question.findMode = findMode;
    question.place = place;
    question.string = place.string;
    const std::optional<NoteName> name = nameOf(asked);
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

bool ProgressQueries::fill(ProgressReport& report)
{
    return places(report) && days(report) && weakest(report) && confusions(report);
}

bool ProgressQueries::places(ProgressReport& report)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    query.prepare(withMiddleRanks(kPlaces));
    query.addBindValue(qtext(report.tuning));
    if (!query.exec()) {
        error_ = query.lastError();
        return false;
    }
    report.answers = 0;
    while (query.next()) {
        PlaceProgress place;
        place.place = { query.value(0).toInt(), query.value(1).toInt() };
        place.attempts = query.value(2).toInt();
        place.right = query.value(3).toInt();
        place.lastSeenMs = query.value(4).toLongLong();
        place.medianMs = query.value(5).toLongLong();
        report.answers += place.attempts;
        report.places.push_back(place);
    }
    return true;
}

bool ProgressQueries::days(ProgressReport& report)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    query.prepare(withMiddleRanks(kDays));
    query.addBindValue(qtext(report.tuning));
    if (!query.exec()) {
        error_ = query.lastError();
        return false;
    }
    while (query.next()) {
        DayProgress day;
        day.dayStartMs = localMidnightMs(query.value(0).toString());
        day.attempts = query.value(1).toInt();
        day.right = query.value(2).toInt();
        day.medianMs = query.value(3).toLongLong();
        report.days.push_back(day);
    }
    return true;
}

bool ProgressQueries::weakest(ProgressReport& report)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    query.prepare(withMiddleRanks(kQuestions));
    query.addBindValue(qtext(report.tuning));
    if (!query.exec()) {
        error_ = query.lastError();
        return false;
    }
    std::vector<WeakSpot> spots;
    while (query.next()) {
        const auto exercise = exerciseOfCode(query.value(4).toString().toStdString());
        const auto findMode = findModeOfCode(query.value(5).toString().toStdString());
        if (!exercise || !findMode)
            continue;
        WeakSpot spot;
        spot.questionKey = query.value(0).toString().toStdString();
        spot.attempts = query.value(1).toInt();
        spot.wrong = query.value(2).toInt();
        spot.medianMs = query.value(3).toLongLong();
        spot.label = weakSpotLabel(*exercise, *findMode,
            { query.value(6).toInt(), query.value(7).toInt() }, query.value(8).toInt(),
            query.value(9).toString().toStdString());
        spots.push_back(std::move(spot));
    }
    // The most often missed first (by share, then by count), then the slowest.
    std::sort(spots.begin(), spots.end(), [](const WeakSpot& a, const WeakSpot& b) {
        const std::int64_t missA = std::int64_t(a.wrong) * b.attempts;
        const std::int64_t missB = std::int64_t(b.wrong) * a.attempts;
        if (missA != missB)
            return missA > missB;
        if (a.wrong != b.wrong)
            return a.wrong > b.wrong;
        if (a.medianMs != b.medianMs)
            return a.medianMs > b.medianMs;
        return a.questionKey < b.questionKey;
    });
    if (spots.size() > std::size_t(weakestCount_))
        spots.resize(std::size_t(weakestCount_));
    report.weakest = std::move(spots);
    return true;
}

bool ProgressQueries::confusions(ProgressReport& report)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    query.prepare(QString::fromLatin1(kConfusions));
    query.addBindValue(qtext(report.tuning));
    query.addBindValue(confusionCount_);
    if (!query.exec()) {
        error_ = query.lastError();
        return false;
    }
    while (query.next())
        report.confusions.push_back({ query.value(0).toString().toStdString(),
            query.value(1).toString().toStdString(), query.value(2).toInt() });
    return true;
}

} // namespace fretlark::store
