// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/AnswerRecord.h"
#include "practice/Question.h"
#include "practice/Verdict.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fretlark {

class AnswerStore;
class MessageBoxSink;

// Practice's side of the kept answers: the store, opened when a session
// first needs it (a start of the program without practice opens nothing),
// each verdict written as it is given, the chooser's history read back, and
// the store's notice shown once, from the event loop rather than in the
// middle of a verdict.
class AnswerKeeper : public QObject {
    Q_OBJECT
public:
    // An empty file keeps nothing, and says nothing of it either.
    AnswerKeeper(
        QString file, MessageBoxSink& messageBox, std::function<std::int64_t()> wallClockMs);
    ~AnswerKeeper() override;

    // The user's answers file: answers.sqlite in the program's data folder
    // (QStandardPaths::AppDataLocation); empty when there is none.
    static QString userFile();

    // The store, opened now if it is not yet; null without a file.
    AnswerStore* store();
    // The kept answers the chooser weighs for a session of this exercise.
    std::vector<AnswerRecord> history(Exercise exercise, FindMode findMode);
    // A verdict on a question, answered after answerMs; AlreadyFound is
    // neither right nor wrong, and is not kept.
    void record(const Question& question, const Verdict& verdict, std::int64_t answerMs);

private:
    void passOnNotice();

    QString file_;
    MessageBoxSink& messageBox_;
    std::function<std::int64_t()> wallClockMs_;
    std::unique_ptr<AnswerStore> store_;
};

} // namespace fretlark
