// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/AnswerRecord.h"
#include "practice/ProgressReport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QIODevice;

namespace fretlark {

// The answers practice keeps, one row each in an SQLite file: written as they
// are given, read back as the chooser's history, the progress report and a
// CSV export.
//
// Each answer is its own transaction in write-ahead-log mode, so a crash or
// a kill loses at most the answer being written. A file that cannot be used
// (locked, unreadable, damaged, of a newer version, on a full disk) never
// stops practice: the store then keeps nothing and has one notice to show.
// A damaged file is moved aside under a dated name, never written over, and a
// new file is begun in its place.
//
// Everything runs on the thread that made the store.
class AnswerStore {
public:
    // The chooser's history: each question's latest answers, so many.
    static constexpr int kHistoryPerQuestion = 20;
    // The report's weakest questions and most frequent confusions, so many.
    static constexpr int kWeakestCount = 10;
    static constexpr int kConfusionCount = 10;
    // How long a write waits for another program's hold on the file.
    static constexpr int kBusyTimeoutMs = 250;

    // Opens the file, making it and its folder as needed, and brings its
    // layout up to date. An empty name keeps nothing, with a notice.
    explicit AnswerStore(QString file);
    ~AnswerStore();
    AnswerStore(const AnswerStore&) = delete;
    AnswerStore& operator=(const AnswerStore&) = delete;

    const QString& file() const { return file_; }
    // Answers are being kept.
    bool keeping() const { return open_; }
    // What went wrong with the file, for the window to show once; nothing
    // when there is nothing new.
    std::optional<QString> takeNotice() { return std::exchange(notice_, std::nullopt); }

    // Writes one answer now; false when it is not kept.
    bool record(const AnswerRecord& answer);

    // The latest `perQuestion` answers to each question of an exercise under
    // a tuning, oldest first: what the adaptive chooser weighs.
    std::vector<AnswerRecord> history(std::string_view tuning, Exercise exercise, FindMode findMode,
        int perQuestion = kHistoryPerQuestion);

    // What the answers under a tuning say, worked out by the database.
    ProgressReport report(std::string_view tuning);

    struct ExportResult {
        bool ok = false;
        std::int64_t answers = 0; // rows written after the header
        QString error; // when not ok
    };
    // Every answer, every tuning, oldest first, as RFC 4180 comma-separated
    // values in UTF-8 with a header row.
    ExportResult exportCsv(QIODevice& out);
    // The same into a file, which appears whole or not at all.
    ExportResult exportCsv(const QString& path);

    // Deletes every answer for good; the file stays, empty and valid.
    bool forget();

private:
    // Opens the file; false when it keeps nothing (with a notice).
    bool openFile();
    // The error that stopped the opening; nothing when it opened, or when it
    // refused the file itself (with a notice).
    std::optional<QSqlError> connect();
    std::optional<QSqlError> migrate(int fromVersion);
    void close();
    // A failed statement: a damaged file is moved aside and, once per run, a
    // new one begun (true then); anything else closes the store.
    bool fail(const QSqlError& error);
    void notify(const QString& text);
    QString moveAside();

    QString file_;
    QString connection_;
    QSqlDatabase db_;
    std::optional<QSqlQuery> insert_;
    bool open_ = false;
    bool renewed_ = false;
    std::optional<QString> notice_;
};

} // namespace fretlark
