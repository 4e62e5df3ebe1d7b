// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/store/AnswerStore.h"

#include "practice/store/AnswerRows.h"
#include "practice/store/CsvWriter.h"
#include "practice/store/ProgressQueries.h"
#include "practice/store/StoreProblem.h"
#include "practice/store/StoreSchema.h"
#include "practice/store/StoredNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QVariant>
#include <QtGlobal>

#include <atomic>

namespace fretlark {

using namespace store;

namespace {

// Qt's SQLite driver name; connect() checks that the driver is available before adding a database
// with it.
const QString kDriver = QStringLiteral("QSQLITE");

// Each store its own connection, so that two stores (a test's, a window's)
// never share one.
QString newConnectionName()
{
    // QSqlDatabase registers connections by name for the whole process. A unique name such as
    // "fretlark-answers-2" keeps close() from removing another store's connection.
    static std::atomic<int> count { 0 };
    return QStringLiteral("fretlark-answers-%1").arg(++count);
}

// Runs one unprepared statement and returns its error, whose type is NoError on success. The query
// is destroyed on return, so no statement stays active on the connection.
QSqlError exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    query.exec(sql);
    return query.lastError();
}

QSqlError exec(QSqlDatabase& db, std::string_view sql) { return exec(db, qtext(sql)); }

// The placeholders are bound by index 0 to 13 in record(). The column order matches
// kAnswerColumns, so a row read back lines up with recordOfRow().
constexpr const char* kInsert = "INSERT INTO answers (answered_at_ms, exercise, find_mode,"
                                " tuning, question_key, string, fret, midi_note, asked, given,"
                                " given_string, given_fret, right, answer_ms)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// One name more than kAnswerColumns, because writeCsvRow puts the ISO time before the raw
// milliseconds.
constexpr const char* kCsvHeader[] = { "answered_at", "answered_at_ms", "exercise", "find_mode",
    "tuning", "question_key", "string", "fret", "midi_note", "asked", "given", "given_string",
    "given_fret", "right", "answer_ms" };

// One answer selected as kAnswerColumns, led by its time in ISO 8601 (UTC)
// for spreadsheets; a typed name has no clicked string and fret.
void writeCsvRow(CsvWriter& csv, const QSqlQuery& query)
{
    // The column groups follow kAnswerColumns. Columns 1 to 4 are text, 5 to 7 are integers, 8 and
    // 9 are names, 10 and 11 are the nullable given place, and 12 and 13 are integers.
    const qint64 at = query.value(0).toLongLong();
    csv.field(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC).toString(Qt::ISODateWithMs));
    csv.field(std::int64_t(at));
    for (int column = 1; column <= 4; ++column)
        csv.field(query.value(column).toString());
    for (int column = 5; column <= 7; ++column)
        csv.field(std::int64_t(query.value(column).toLongLong()));
    for (int column = 8; column <= 9; ++column)
        csv.field(query.value(column).toString());
    // A NULL given string or fret becomes an empty field rather than 0. This keeps a typed answer
    // distinguishable from a click on a zero string or fret.
    for (int column = 10; column <= 11; ++column) {
        if (query.value(column).isNull())
            csv.emptyField();
        else
            csv.field(std::int64_t(query.value(column).toLongLong()));
    }
    csv.field(std::int64_t(query.value(12).toLongLong()));
    csv.field(std::int64_t(query.value(13).toLongLong()));
    csv.endRecord();
}

} // namespace

// connection_ is set before openFile(), since connect() registers the database under that name. A
// failed open still leaves a constructed store, one that keeps nothing.
AnswerStore::AnswerStore(QString file)
    : file_(std::move(file))
    , connection_(newConnectionName())
{
    openFile();
}

AnswerStore::~AnswerStore() { close(); }

// connect() returns an error only for an SQL failure; refusals it notices itself leave open_
// false. An SQL error goes through fail(), which may move a damaged file aside and try once more.
// Either way, open_ decides the result.
bool AnswerStore::openFile()
{
    if (const std::optional<QSqlError> error = connect())
        return fail(*error);
    return open_;
}

std::optional<QSqlError> AnswerStore::connect()
{
    // Each refusal here notifies and returns nothing, so fail() is never reached and the file is
    // never moved aside.
    if (file_.isEmpty()) {
        notify(problemNotice(StoreProblem::NoFolder, {}, {}));
        return std::nullopt;
    }
    if (!QDir().mkpath(QFileInfo(file_).absolutePath())) {
        notify(problemNotice(StoreProblem::NoFolder, file_, {}));
        return std::nullopt;
    }
    // SQLite would open such a file for reading only, and say so only at the
    // first answer.
    if (const QFileInfo info(file_); info.exists() && !info.isWritable()) {
        notify(problemNotice(StoreProblem::Unwritable, file_, {}));
        return std::nullopt;
    }
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        notify(problemNotice(StoreProblem::NoDriver, file_, {}));
        return std::nullopt;
    }
    db_ = QSqlDatabase::addDatabase(kDriver, connection_);
    db_.setDatabaseName(file_);
    // Another connection's lock is waited on for up to kBusyTimeoutMs (250 ms) before a statement
    // fails as busy.
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db_.open())
        return db_.lastError();

    QSqlQuery version(db_);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        return version.lastError();
    const int from = version.value(0).toInt();
    version.finish();
    if (from > kSchemaVersion) {
        // Left untouched: the newer program that wrote it still reads it.
        close();
        notify(problemNotice(StoreProblem::Newer, file_, {}));
        return std::nullopt;
    }
    // The log keeps every committed answer through a crash of the program;
    // NORMAL leaves out a flush per answer, which only a power cut could miss.
    for (const char* pragma : { "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL" })
        if (QSqlError error = exec(db_, QString::fromLatin1(pragma));
            error.type() != QSqlError::NoError)
            return error;
    // The insert is prepared only once the table is in its current layout. open_ is set last, so
    // every earlier return leaves the store not keeping.
    if (std::optional<QSqlError> error = migrate(from))
        return error;
    insert_.emplace(db_);
    if (!insert_->prepare(QString::fromLatin1(kInsert)))
        return insert_->lastError();
    open_ = true;
    return std::nullopt;
}

// Applies, in the order schemaSteps() lists them, each step whose `to` is above the file's
// version. For example, from 1 with steps to 1, 2 and 3, step 1 is skipped and steps 2 and 3 run,
// all in one transaction.
std::optional<QSqlError> AnswerStore::migrate(int from)
{
    // Taking the write lock at once also finds a file that another program
    // holds or that may not be written, before the first answer is given.
    if (QSqlError error = exec(db_, QStringLiteral("BEGIN IMMEDIATE"));
        error.type() != QSqlError::NoError)
        return error;
    // Any failure rolls back, so no step is half applied and user_version stays as it was. The
    // rollback's own error is ignored, and the first error is returned.
    const auto rollBack = [this](QSqlError error) {
        exec(db_, QStringLiteral("ROLLBACK"));
        return error;
    };
    for (const SchemaStep& step : schemaSteps()) {
        if (step.to <= from)
            continue;
        for (std::string_view statement : step.statements)
            if (QSqlError error = exec(db_, statement); error.type() != QSqlError::NoError)
                return rollBack(error);
    }
    // The version is written only when it changes. For an up-to-date file the transaction commits
    // with nothing in it, having still proved the write lock.
    if (from != kSchemaVersion)
        if (QSqlError error
            = exec(db_, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            error.type() != QSqlError::NoError)
            return rollBack(error);
    if (QSqlError error = exec(db_, QStringLiteral("COMMIT")); error.type() != QSqlError::NoError)
        return rollBack(error);
    return std::nullopt;
}

// The insert is released, and the handle emptied, before removeDatabase, because Qt warns when a
// connection is removed while queries or handles still use it. close() can be called again on a
// closed store, as the destructor does after a failure.
void AnswerStore::close()
{
    open_ = false;
    insert_.reset();
    if (db_.isValid())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

bool AnswerStore::fail(const QSqlError& error)
{
    // The problem and its text are read before close(), since the error belongs to the connection
    // being torn down.
    const StoreProblem problem = problemOf(error);
    const QString detail = error.databaseText();
    close();
    if (problem != StoreProblem::Damaged) {
        notify(problemNotice(problem, file_, detail));
        return false;
    }
    // The move happens with the connection closed. An empty name means the file could not be moved
    // and stays where it is.
    const QString movedTo = moveAside();
    // Once per run: a file that is damaged again at once is no chance thing.
    if (movedTo.isEmpty() || renewed_) {
        notify(problemNotice(StoreProblem::Damaged, file_, detail, movedTo));
        return false;
    }
    renewed_ = true;
    // The notices gathered so far are set aside while openFile() runs. Anything the reopen itself
    // notifies is then dropped, in favour of one combined message appended after them.
    const std::optional<QString> before = std::exchange(notice_, std::nullopt);
    // This cannot recurse twice: renewed_ is already true, so damage found again during the reopen
    // stops at the check above.
    const bool renewed = openFile();
    const QString text = renewed ? damagedAndRenewedNotice(file_, movedTo)
                                 : problemNotice(StoreProblem::Damaged, file_, detail, movedTo);
    notice_ = before;
    notify(text);
    return renewed;
}

void AnswerStore::notify(const QString& text)
{
    // Notices pile up one per line until takeNotice() empties them.
    notice_ = notice_ ? *notice_ + QLatin1Char('\n') + text : text;
}

// The stem uses local time to the second. The loop tries the stem, then stem-2, stem-3 and so on,
// skipping any name already taken by an earlier file or by its log.
QString AnswerStore::moveAside()
{
    // answers.sqlite.corrupt-2026-12-13T221500, and -2, -3 ... beside it
    // should that be taken.
    const QString stem = file_ + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHHmmss"));
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-wal"));
         ++n)
        target = stem + QStringLiteral("-%1").arg(n);
    // If the main file cannot be renamed, nothing is moved, and the empty name tells fail() so.
    if (!QFile::rename(file_, target))
        return {};
    // The log goes with it, so that the old file opens as it was; the index
    // of the log is remade from it.
    QFile::rename(file_ + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(file_ + QStringLiteral("-shm"));
    return target;
}

// If the first attempt fails on a damaged file, fail() opens a new file and prepares a new
// insert_, and the second pass writes the answer there. If fail() gives false, or the second pass
// fails too, the answer is not kept.
bool AnswerStore::record(const AnswerRecord& answer)
{
    // Tried again once in a new file, should the old one turn out damaged.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open_)
            return false;
        // The reference is taken inside the loop because fail() replaces insert_ when it reopens.
        QSqlQuery& insert = *insert_;
        insert.bindValue(0, qint64(answer.answeredAtMs));
        insert.bindValue(1, qtext(exerciseCode(answer.exercise)));
        insert.bindValue(2, qtext(findModeCode(answer.findMode)));
        insert.bindValue(3, qtext(answer.tuning));
        insert.bindValue(4, qtext(answer.questionKey));
        insert.bindValue(5, answer.place.string);
        insert.bindValue(6, answer.place.fret);
        insert.bindValue(7, answer.midiNote);
        insert.bindValue(8, qtext(answer.asked));
        insert.bindValue(9, qtext(answer.given));
        // With no given place, both columns are bound as NULL.
        insert.bindValue(10, answer.givenPlace ? QVariant(answer.givenPlace->string) : QVariant());
        insert.bindValue(11, answer.givenPlace ? QVariant(answer.givenPlace->fret) : QVariant());
        insert.bindValue(12, answer.right ? 1 : 0);
        insert.bindValue(13, qint64(answer.answerMs));
        if (insert.exec())
            return true;
        if (!fail(insert.lastError()))
            return false;
    }
    return false;
}

std::vector<AnswerRecord> AnswerStore::history(
    std::string_view tuning, Exercise exercise, FindMode findMode, int perQuestion)
{
    std::vector<AnswerRecord> answers;
    if (!open_)
        return answers;
    // The error is copied out of the block so the query is destroyed before fail() closes and
    // removes the connection.
    QSqlError error;
    {
        // The questions asked, then the latest answers of each, all over
        // the index by question: a few index steps per answer read.
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("SELECT %1 FROM answers WHERE id IN ("
                           " SELECT latest.id FROM"
                           "  (SELECT DISTINCT question_key AS key FROM answers"
                           "   WHERE tuning = ? AND exercise = ? AND find_mode = ?) AS asked"
                           "  JOIN answers AS latest ON latest.id IN ("
                           "   SELECT id FROM answers WHERE tuning = ? AND exercise = ?"
                           "    AND find_mode = ? AND question_key = asked.key"
                           "   ORDER BY answered_at_ms DESC, id DESC LIMIT ?))"
                           " ORDER BY answered_at_ms, id")
                .arg(QLatin1String(kAnswerColumns)));
        // The find mode is normalised the same way verdictRecord() stores it, so for exercises
        // other than FindTheNote the findMode argument does not matter.
        const QString mode = qtext(
            findModeCode(exercise == Exercise::FindTheNote ? findMode : FindMode::OnString));
        // The statement filters by tuning, exercise and mode twice: once to list the questions and
        // once inside each question's latest answers. The LIMIT value is bound last.
        for (int twice = 0; twice < 2; ++twice) {
            query.addBindValue(qtext(tuning));
            query.addBindValue(qtext(exerciseCode(exercise)));
            query.addBindValue(mode);
        }
        query.addBindValue(perQuestion);
        // Rows with codes this program does not know are skipped by recordOfRow() without an
        // error.
        if (query.exec())
            while (query.next())
                if (std::optional<AnswerRecord> record = recordOfRow(query))
                    answers.push_back(std::move(*record));
        error = query.lastError();
    }
    if (error.type() != QSqlError::NoError) {
        fail(error);
        // A failed read gives an empty history, never a partial one.
        return {};
    }
    return answers;
}

ProgressReport AnswerStore::report(std::string_view tuning)
{
    ProgressReport report;
    report.tuning = std::string(tuning);
    if (!open_)
        return report;
    QSqlError error;
    {
        // ProgressQueries is scoped so that its queries are gone before fail() closes the
        // connection.
        ProgressQueries queries(db_, kWeakestCount, kConfusionCount);
        if (!queries.fill(report))
            error = queries.error();
    }
    if (error.type() != QSqlError::NoError) {
        fail(error);
        // A failed report comes back empty, apart from its tuning, rather than partly filled.
        ProgressReport empty;
        empty.tuning = report.tuning;
        return empty;
    }
    return report;
}

AnswerStore::ExportResult AnswerStore::exportCsv(QIODevice& out)
{
    ExportResult result;
    if (!open_) {
        result.error = QStringLiteral("no answers are kept");
        return result;
    }
    QSqlError error;
    CsvWriter csv(out);
    {
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        // The header is written only once the select has run, so a failed select writes nothing.
        if (query.exec(QStringLiteral("SELECT %1 FROM answers ORDER BY answered_at_ms, id")
                           .arg(QLatin1String(kAnswerColumns)))) {
            for (const char* name : kCsvHeader)
                csv.field(std::string_view(name));
            csv.endRecord();
            // Reading stops as soon as the writer has failed on the device. The count then holds
            // only the rows handed to the writer, and the error comes back through finish() and
            // error().
            while (csv.error().isEmpty() && query.next()) {
                writeCsvRow(csv, query);
                ++result.answers;
            }
        }
        error = query.lastError();
    }
    if (error.type() != QSqlError::NoError) {
        // The database text is taken before fail(), which closes the store and may reopen a new
        // file.
        result.error = error.databaseText();
        fail(error);
        return result;
    }
    result.ok = csv.finish();
    result.error = csv.error();
    return result;
}

AnswerStore::ExportResult AnswerStore::exportCsv(const QString& path)
{
    // QSaveFile writes beside the target and replaces it only on commit(). cancelWriting() leaves
    // any existing file at path untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        ExportResult result;
        result.error = out.errorString();
        return result;
    }
    ExportResult result = exportCsv(static_cast<QIODevice&>(out));
    if (!result.ok) {
        out.cancelWriting();
        return result;
    }
    if (!out.commit()) {
        result.ok = false;
        result.error = out.errorString();
    }
    return result;
}

// The three statements run in order, each committing alone. If VACUUM or the checkpoint fails, the
// deleted rows stay deleted but the store is closed through fail().
bool AnswerStore::forget()
{
    if (!open_)
        return false;
    // Deleted rows linger in free pages and in the log until VACUUM rewrites
    // the file and the checkpoint empties the log: forgotten means gone.
    for (const char* sql : { "DELETE FROM answers", "VACUUM", "PRAGMA wal_checkpoint(TRUNCATE)" })
        if (const QSqlError error = exec(db_, QString::fromLatin1(sql));
            error.type() != QSqlError::NoError) {
            fail(error);
            return false;
        }
    return true;
}

} // namespace fretlark
