// SPDX-License-Identifier: GPL-3.0-or-later
// The words the file spells exercises and ways of finding with, and what an
// SQLite error means for the file.
#include "practice/store/StoredNames.h"
#include "practice/store/StoreProblem.h"

#include <QSqlError>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fretlark::store {
namespace {

// Every entry of kExercises must have a non-empty code that maps back to it, and the two find
// modes must also map back and differ; "Name", "" and "all" are not codes, so their lookups give
// nullopt rather than some default.
TEST(StoredNames, EachExerciseAndFindModeHasItsOwnWordAndComesBack)
{
    std::set<std::string> words;
    for (Exercise exercise : kExercises) {
        const std::string_view code = exerciseCode(exercise);
        EXPECT_FALSE(code.empty());
        words.insert(std::string(code));
        EXPECT_EQ(exerciseOfCode(code), exercise);
    }
    // The set drops repeated words, so its size matches the exercise count only if no two
    // exercises share a code.
    EXPECT_EQ(words.size(), kExercises.size());
    for (FindMode mode : { FindMode::OnString, FindMode::EveryPlace })
        EXPECT_EQ(findModeOfCode(findModeCode(mode)), mode);
    EXPECT_NE(findModeCode(FindMode::OnString), findModeCode(FindMode::EveryPlace));
    EXPECT_EQ(exerciseOfCode("Name"), std::nullopt);
    EXPECT_EQ(exerciseOfCode(""), std::nullopt);
    EXPECT_EQ(findModeOfCode("all"), std::nullopt);
}

TEST(StoreProblem, SqliteCodesMeanWhatHappenedToTheFile)
{
    struct Case {
        const char* nativeCode;
        StoreProblem problem;
    };
    // 517 and 1544 are extended codes whose low byte is the primary one (517 & 0xFF = 5, 1544 &
    // 0xFF = 8), and they are expected to mean the same as 5 and 8.
    const Case cases[] = {
        { "5", StoreProblem::Locked }, // SQLITE_BUSY
        { "517", StoreProblem::Locked }, // SQLITE_BUSY_SNAPSHOT
        { "6", StoreProblem::Locked },
        { "8", StoreProblem::Unwritable }, // SQLITE_READONLY
        { "1544", StoreProblem::Unwritable }, // SQLITE_READONLY_DIRECTORY
        { "14", StoreProblem::Unwritable }, // SQLITE_CANTOPEN
        { "11", StoreProblem::Damaged }, // SQLITE_CORRUPT
        { "26", StoreProblem::Damaged }, // SQLITE_NOTADB
        { "13", StoreProblem::Full },
        { "10", StoreProblem::Failed }, // SQLITE_IOERR
        { "1", StoreProblem::Failed },
        { "", StoreProblem::Failed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nativeCode);
        // Only the native code text is set; driver and database texts are placeholders, so
        // problemOf must decide from that code alone.
        const QSqlError error(QStringLiteral("driver"), QStringLiteral("database"),
            QSqlError::StatementError, QString::fromLatin1(c.nativeCode));
        EXPECT_EQ(problemOf(error), c.problem);
    }
    // A default QSqlError has type NoError and gives None, while a statement error with an
    // unlisted code still gives Failed.
    EXPECT_EQ(problemOf(QSqlError()), StoreProblem::None);
}

} // namespace
} // namespace fretlark::store
