// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSqlError;

namespace fretlark::store {

// Why the answers file cannot be used.
enum class StoreProblem {
    None,
    NoDriver, // Qt's SQLite driver is not installed
    NoFolder, // the folder for the file cannot be made, or there is none (no file name)
    Locked, // another program holds the file
    Unwritable, // the file or its folder may not be read or written
    Damaged, // not an SQLite file, or a damaged one
    Newer, // written by a newer version of the program
    Full, // the disk is full
    Failed, // any other error, named by its detail
};

// What an SQLite error through Qt means for the file.
StoreProblem problemOf(const QSqlError& error);

// The one notice the window shows: what happened to which file, and that
// practice goes on without keeping its answers. `detail` is SQLite's own
// words, `movedTo` where a damaged file went (empty: it could not be moved).
QString problemNotice(
    StoreProblem problem, const QString& file, const QString& detail, const QString& movedTo = {});

// The notice for a damaged file moved aside and a new file begun in its place.
QString damagedAndRenewedNotice(const QString& file, const QString& movedTo);

} // namespace fretlark::store
