// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An answers file in a scratch folder: answers to write, the store on it, and
// a connection of the test's own that reads or shapes the file behind the
// store's back.

#include "ScratchFolder.h"
#include "practice/store/AnswerStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace fretlark::test {

// An answer to a name question on a place, typed as `given`.
inline AnswerRecord nameAnswer(Place place, const std::string& asked, const std::string& given,
    bool right, std::int64_t answerMs, std::int64_t at)
{
    AnswerRecord a;
    a.answeredAtMs = at;
    a.exercise = Exercise::NameTheNote;
    a.questionKey = "name s" + std::to_string(place.string) + "f" + std::to_string(place.fret);
    a.place = place;
    a.midiNote = place.midiNote();
    a.asked = asked;
    a.given = given;
    a.right = right;
    a.answerMs = answerMs;
    return a;
}

// An answer by a clicked key to a question of a pitch (the stave, by ear).
inline AnswerRecord keyAnswer(Exercise exercise, Place asked, Place clicked,
    const std::string& askedName, const std::string& givenName, bool right, std::int64_t answerMs,
    std::int64_t at)
{
    AnswerRecord a;
    a.answeredAtMs = at;
    a.exercise = exercise;
    a.questionKey = std::string(exercise == Exercise::ByEar ? "ear m" : "stave m")
        + std::to_string(asked.midiNote());
    a.place = asked;
    a.midiNote = asked.midiNote();
    a.asked = askedName;
    a.given = givenName;
    a.givenPlace = clicked;
    a.right = right;
    a.answerMs = answerMs;
    return a;
}

// The test's own look at a file, beside any store on it.
class RawFile {
public:
    explicit RawFile(const QString& path)
        : name_(QStringLiteral("raw-%1").arg(++count()))
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        EXPECT_TRUE(db_.open()) << db_.lastError().text().toStdString();
    }
    ~RawFile()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    void exec(const QString& sql)
    {
        QSqlQuery query(db_);
        EXPECT_TRUE(query.exec(sql))
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }
    QVariant value(const QString& sql)
    {
        QSqlQuery query(db_);
        EXPECT_TRUE(query.exec(sql) && query.next())
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query.value(0);
    }

private:
    static int& count()
    {
        static int n = 0;
        return n;
    }
    QString name_;
    QSqlDatabase db_;
};

// Files that the test's user may not read or write: for root, whom
// permissions do not stop, the test acts as nobody meanwhile.
class ActingUnprivileged {
public:
    ActingUnprivileged()
    {
        if (::geteuid() != 0)
            return;
        asRoot_ = true;
        // Real and effective ids both, as access() checks the real ones; the
        // saved ones stay root, to come back.
        EXPECT_EQ(::setresgid(kNobody, kNobody, 0), 0);
        EXPECT_EQ(::setresuid(kNobody, kNobody, 0), 0);
    }
    ~ActingUnprivileged()
    {
        if (!asRoot_)
            return;
        EXPECT_EQ(::setresuid(0, 0, 0), 0);
        EXPECT_EQ(::setresgid(0, 0, 0), 0);
    }
    ActingUnprivileged(const ActingUnprivileged&) = delete;
    ActingUnprivileged& operator=(const ActingUnprivileged&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool asRoot_ = false;
};

class StoreRig : public ScratchFolder {
protected:
    QString folderPath() const { return QString::fromStdString((dir / "data").string()); }
    QString file() const { return folderPath() + QStringLiteral("/answers.sqlite"); }
    std::unique_ptr<AnswerStore> open() { return std::make_unique<AnswerStore>(file()); }

    QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    // The files in the data folder, by name.
    QStringList filesInFolder() const
    {
        return QDir(folderPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

} // namespace fretlark::test
