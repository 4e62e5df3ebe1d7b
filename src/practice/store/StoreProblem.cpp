// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/store/StoreProblem.h"

#include "platform/ProgramIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace fretlark::store {

namespace {

// SQLite's primary result codes (the low byte of an extended one).
enum : int {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kAuth = 23,
    kNotADatabase = 26,
};

// Taken from the program's identity, so that every notice names the program the same way.
QString program() { return QString::fromUtf8(identity::kProgramName); }

// The ending shared by every notice except None, with %1 filled in by the program's name.
QString notKept()
{
    return QStringLiteral("Practice goes on, but its answers are not kept until %1 starts again.")
        .arg(program());
}

} // namespace

StoreProblem problemOf(const QSqlError& error)
{
    // The type is checked first, so a Qt error of type NoError means None whatever code it
    // carries.
    if (error.type() == QSqlError::NoError)
        return StoreProblem::None;
    bool isNumber = false;
    // The native code arrives as text; when it is empty or not a number, the error maps to Failed
    // instead of to one of the specific problems.
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber)
        return StoreProblem::Failed;
    // Masking keeps only the primary code, so an extended code lands in the same case as its
    // primary one: 517 & 0xff is 5, which maps to Locked.
    switch (code & 0xff) {
    case kBusy:
    case kLocked:
        return StoreProblem::Locked;
    case kPerm:
    case kReadOnly:
    case kCantOpen:
    case kAuth:
        return StoreProblem::Unwritable;
    case kCorrupt:
    case kNotADatabase:
        return StoreProblem::Damaged;
    case kFull:
        return StoreProblem::Full;
    default:
        return StoreProblem::Failed;
    }
}

QString problemNotice(
    StoreProblem problem, const QString& file, const QString& detail, const QString& movedTo)
{
    // The separators change only for display; the path itself is not altered.
    const QString name = QDir::toNativeSeparators(file);
    // A non-empty detail becomes a parenthesised suffix, so "cannot be made" with detail
    // "Permission denied" reads "cannot be made (Permission denied)."; an empty detail adds
    // nothing.
    const QString because = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    QString what;
    switch (problem) {
    case StoreProblem::None:
        // None returns an empty string without the shared ending, so a caller can test the notice
        // for emptiness.
        return {};
    case StoreProblem::NoDriver:
        what = QStringLiteral("Qt's SQLite driver is missing, so %1 cannot keep practice answers "
                              "(on Debian it is in the package libqt6sql6-sqlite).")
                   .arg(program());
        break;
    case StoreProblem::NoFolder:
        // An empty file name means no data folder could be named at all; otherwise the notice
        // shows the file's parent folder, not the file.
        what = file.isEmpty()
            ? QStringLiteral("There is no folder for the program's data (neither XDG_DATA_HOME "
                             "nor HOME is set).")
            : QStringLiteral("The folder for the practice answers, %1, cannot be made%2.")
                  .arg(QDir::toNativeSeparators(QFileInfo(file).path()), because);
        break;
    case StoreProblem::Locked:
        what = QStringLiteral("The file of practice answers, %1, is in use by another program.")
                   .arg(name);
        break;
    case StoreProblem::Unwritable:
        what = QStringLiteral("The file of practice answers, %1, cannot be read or written%2.")
                   .arg(name, because);
        break;
    case StoreProblem::Damaged:
        // An empty movedTo means the file could not be moved aside, so the wording says it stays
        // where it is.
        what = movedTo.isEmpty()
            ? QStringLiteral("The file of practice answers, %1, is damaged%2, and it could not be "
                             "moved aside; it is left as it is.")
                  .arg(name, because)
            : QStringLiteral("The file of practice answers, %1, is damaged%2. It was moved aside "
                             "to %3.")
                  .arg(name, because, QDir::toNativeSeparators(movedTo));
        break;
    case StoreProblem::Newer:
        what = QStringLiteral("The file of practice answers, %1, was written by a newer version "
                              "of %2; it is left as it is.")
                   .arg(name, program());
        break;
    case StoreProblem::Full:
        what = QStringLiteral("The disk that holds the file of practice answers, %1, is full.")
                   .arg(name);
        break;
    case StoreProblem::Failed:
        what = QStringLiteral("The file of practice answers, %1, cannot be used%2.")
                   .arg(name, because);
        break;
    }
    // Every case except None reaches this line and gets one space and the shared ending appended.
    return what + QLatin1Char(' ') + notKept();
}

QString damagedAndRenewedNotice(const QString& file, const QString& movedTo)
{
    // This notice is not built from problemNotice, because answers are kept again here and the
    // notKept ending would be wrong.
    return QStringLiteral("The file of practice answers, %1, was damaged. It was moved aside to "
                          "%2, and a new one begun: the answers kept before are in the old "
                          "file, and practice keeps its answers from now on.")
        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(movedTo));
}

} // namespace fretlark::store
