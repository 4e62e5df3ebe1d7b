// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/StoreProgress.h"

#include "practice/ProgressReport.h"
#include "practice/store/AnswerStore.h"

namespace fretlark {

namespace {

// The reply of both export and forget when no store is open or the store keeps nothing.
const char* const kNothingKept = "No answers are kept: the answers file could not be opened.";

// The store's words as a sentence of their own.
std::string sentence(const QString& text)
{
    // Trims, capitalises a leading ASCII lowercase letter and ends with a full stop, so "disk
    // full" becomes "Disk full.".
    std::string words = text.trimmed().toStdString();
    if (words.empty())
        return words;
    if (words[0] >= 'a' && words[0] <= 'z')
        words[0] = char(words[0] - 'a' + 'A');
    if (words.back() != '.')
        words += '.';
    return words;
}

AnswerStore* keeping(const std::function<AnswerStore*()>& store)
{
    // Null when no opener is given, the opener gives null, or the store it gives is not keeping
    // answers.
    AnswerStore* opened = store ? store() : nullptr;
    return opened && opened->keeping() ? opened : nullptr;
}

} // namespace

ProgressSource storeProgress(
    std::function<AnswerStore*()> store, std::function<std::string()> tuning)
{
    ProgressSource source;
    // Both functions are called afresh at each report, so a changed tuning or a store opened later
    // shows on the next refresh; without a store the report is empty but still names the tuning.
    source.report = [store, tuning] {
        if (AnswerStore* answers = keeping(store))
            return answers->report(tuning());
        ProgressReport none;
        none.tuning = tuning();
        return none;
    };
    source.exportCsv = [store](const std::string& path) -> std::string {
        AnswerStore* answers = keeping(store);
        if (!answers)
            return kNothingKept;
        const AnswerStore::ExportResult result = answers->exportCsv(QString::fromStdString(path));
        // An empty text is the success the window looks for.
        return result.ok ? std::string() : sentence(result.error);
    };
    source.forget = [store]() -> std::string {
        AnswerStore* answers = keeping(store);
        if (!answers)
            return kNothingKept;
        if (answers->forget())
            return {};
        // The store's own account of the file, where it has one.
        if (const auto notice = answers->takeNotice())
            return sentence(*notice);
        return "The answers file could not be changed.";
    };
    return source;
}

} // namespace fretlark
