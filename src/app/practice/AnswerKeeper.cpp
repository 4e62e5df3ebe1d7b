// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/AnswerKeeper.h"

#include "platform/MessageBoxSink.h"
#include "practice/VerdictRecord.h"
#include "practice/store/AnswerStore.h"

#include <QStandardPaths>
#include <QTimer>

namespace fretlark {

AnswerKeeper::AnswerKeeper(
    QString file, MessageBoxSink& messageBox, std::function<std::int64_t()> wallClockMs)
    : file_(std::move(file))
    , messageBox_(messageBox)
    , wallClockMs_(std::move(wallClockMs))
{
}

AnswerKeeper::~AnswerKeeper() = default;

// The folder can be empty when there is no writable place, and then the keeper keeps nothing.
QString AnswerKeeper::userFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/answers.sqlite");
}

// The store is opened on first use and only once, and any notice from opening it is passed on.
AnswerStore* AnswerKeeper::store()
{
    if (file_.isEmpty())
        return nullptr;
    if (!store_) {
        store_ = std::make_unique<AnswerStore>(file_);
        passOnNotice();
    }
    return store_.get();
}

std::vector<AnswerRecord> AnswerKeeper::history(
    Exercise exercise, FindMode findMode, const std::string& tuning)
{
    AnswerStore* answers = store();
    if (!answers)
        return {};
    // The store takes the tuning first, so the order differs from this method's parameters.
    std::vector<AnswerRecord> past = answers->history(tuning, exercise, findMode);
    passOnNotice();
    return past;
}

void AnswerKeeper::record(const Question& question, const Verdict& verdict, std::int64_t answerMs)
{
    // An answer already found is not recorded.
    if (verdict.outcome == Outcome::AlreadyFound)
        return;
    AnswerStore* answers = store();
    if (!answers)
        return;
    // The wall clock is read when the answer is recorded.
    answers->record(verdictRecord(question, verdict, answerMs, wallClockMs_()));
    passOnNotice();
}

void AnswerKeeper::passOnNotice()
{
    // store_ must already exist here; every caller reaches this point only after store() has made
    // it.
    std::optional<QString> notice = store_->takeNotice();
    if (!notice)
        return;
    // A message box runs an event loop of its own: not inside a verdict.
    QTimer::singleShot(0, this,
        [this, text = notice->toStdString()] { messageBox_.showMessage(kProgramTitle, text); });
}

} // namespace fretlark
