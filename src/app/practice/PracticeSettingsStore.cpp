// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeSettingsStore.h"

#include "platform/ProgramIdentity.h"

#include <QSettings>

#include <algorithm>
#include <cstdio>

namespace fretlark {

namespace {

// Reads and writes the practice settings as text values in an INI file, with one key under
// practice/ for each of the strings, the two frets, naturals, spelling, length and question
// choice. load() starts from defaults() and overwrites a field only when its stored text parses
// and is in range. A string or fret outside the neck, or a length the menu does not offer, is
// therefore ignored. save() writes all seven keys at once and reports a failed write on stderr
// without stopping the program. An empty file name makes both do nothing.
const QString kStrings = QStringLiteral("practice/strings");
const QString kLowFret = QStringLiteral("practice/lowFret");
const QString kHighFret = QStringLiteral("practice/highFret");
const QString kNaturalsOnly = QStringLiteral("practice/naturalsOnly");
const QString kSpelling = QStringLiteral("practice/spelling");
const QString kLength = QStringLiteral("practice/length");
const QString kChoice = QStringLiteral("practice/choice");

// Frets are numbered from 0, so the highest is one less than the count.
constexpr int kHighestFret = kFretCount - 1;

// The chosen strings as their digits, "1356"; an empty text is no string.
QString stringsText(const Scope& scope)
{
    QString text;
    // Each string number becomes one character by offset from '0', and readStrings reads it back
    // one character per string in the same way.
    for (int string = 1; string <= kStringCount; ++string)
        if (scope.hasString(string))
            text += QChar(char16_t(u'0' + string));
    return text;
}

// The new set is built apart and copied into scope only once every character has passed. A text
// with any bad character, such as "1x3", leaves scope untouched and returns false; an empty text
// is accepted as no strings, and a repeated digit counts once.
bool readStrings(const QString& text, Scope& scope)
{
    std::array<bool, kStringCount> strings {};
    for (QChar c : text) {
        const int string = c.digitValue();
        if (string < 1 || string > kStringCount)
            return false;
        strings[string - 1] = true;
    }
    scope.strings = strings;
    return true;
}

// "10 questions", "3 minutes", "endless": only the lengths the menu offers.
QString lengthText(const SessionLength& length)
{
    switch (length.kind) {
    case SessionLength::Kind::Questions:
        return QStringLiteral("%1 questions").arg(length.questions);
    case SessionLength::Kind::Time:
        // Only whole minutes are written: 180000 ms gives "3 minutes", and any part of a minute is
        // dropped.
        return QStringLiteral("%1 minutes").arg(length.milliseconds / 60'000);
    case SessionLength::Kind::Endless:
        break;
    }
    return QStringLiteral("endless");
}

// Accepts exactly "endless", or two words whose number is among the menu's offered counts or
// minutes. "10 questions" gives questionCount(10) only if 10 is in kQuestionCountChoices;
// otherwise the result is nullopt and load() keeps the default.
std::optional<SessionLength> readLength(const QString& text)
{
    if (text == QLatin1String("endless"))
        return SessionLength::endless();
    const QStringList words = text.split(u' ');
    bool isNumber = false;
    // With other than two words the number is not parsed, so isNumber stays false and the text is
    // rejected before words[1] is read.
    const int number = words.size() == 2 ? words[0].toInt(&isNumber) : 0;
    if (!isNumber)
        return std::nullopt;
    const auto offered = [number](const auto& choices) {
        return std::find(choices.begin(), choices.end(), number) != choices.end();
    };
    if (words[1] == QLatin1String("questions") && offered(kQuestionCountChoices))
        return SessionLength::questionCount(number);
    if (words[1] == QLatin1String("minutes") && offered(kMinuteChoices))
        return SessionLength::minutes(number);
    return std::nullopt;
}

// The value is read as text and parsed, so a missing key (empty text) or anything not a whole
// number from 0 to kHighestFret gives nullopt.
std::optional<int> readFret(const QSettings& settings, const QString& key)
{
    bool isNumber = false;
    const int fret = settings.value(key).toString().toInt(&isNumber);
    if (!isNumber || fret < 0 || fret > kHighestFret)
        return std::nullopt;
    return fret;
}

} // namespace

// Only the length is set here; every other field keeps PracticeSettings' own member defaults, and
// the length is the first offered question count.
PracticeSettings PracticeSettingsStore::defaults()
{
    PracticeSettings settings;
    settings.length = SessionLength::questionCount(kQuestionCountChoices.front());
    return settings;
}

PracticeSettingsStore::PracticeSettingsStore(QString settingsFile)
    : file_(std::move(settingsFile))
{
}

PracticeSettings PracticeSettingsStore::load() const
{
    PracticeSettings result = defaults();
    if (file_.isEmpty())
        return result;
    const QSettings settings(file_, QSettings::IniFormat);
    Scope& scope = result.scope;
    // A strings value that readStrings rejects leaves the default strings in place, so its return
    // value is not needed here.
    if (settings.contains(kStrings))
        readStrings(settings.value(kStrings).toString(), scope);
    // The two frets are taken together, so that a pair run backwards is not
    // half kept.
    const std::optional<int> low = readFret(settings, kLowFret);
    const std::optional<int> high = readFret(settings, kHighFret);
    if (low && high && *low <= *high) {
        scope.lowFret = *low;
        scope.highFret = *high;
    }
    // Only the exact texts true and false count; QSettings stores a bool as one of these in an INI
    // file.
    const QString naturals = settings.value(kNaturalsOnly).toString();
    if (naturals == QLatin1String("true") || naturals == QLatin1String("false"))
        scope.naturalsOnly = naturals == QLatin1String("true");
    const QString spelling = settings.value(kSpelling).toString();
    if (spelling == QLatin1String("sharps") || spelling == QLatin1String("flats"))
        scope.sharps = spelling == QLatin1String("sharps");
    if (const auto length = readLength(settings.value(kLength).toString()))
        result.length = *length;
    const QString choice = settings.value(kChoice).toString();
    // weak and random are the stored forms of Adaptive and Uniform, matching what save() writes.
    if (choice == QLatin1String("weak") || choice == QLatin1String("random"))
        result.choice
            = choice == QLatin1String("weak") ? QuestionChoice::Adaptive : QuestionChoice::Uniform;
    return result;
}

void PracticeSettingsStore::save(const PracticeSettings& settings) const
{
    if (file_.isEmpty())
        return;
    // Every key is written on each save, whatever changed, so a successful write leaves a complete
    // set.
    QSettings file(file_, QSettings::IniFormat);
    const Scope& scope = settings.scope;
    file.setValue(kStrings, stringsText(scope));
    file.setValue(kLowFret, scope.lowFret);
    file.setValue(kHighFret, scope.highFret);
    file.setValue(kNaturalsOnly, scope.naturalsOnly);
    file.setValue(kSpelling, scope.sharps ? QStringLiteral("sharps") : QStringLiteral("flats"));
    file.setValue(kLength, lengthText(settings.length));
    file.setValue(kChoice,
        settings.choice == QuestionChoice::Adaptive ? QStringLiteral("weak")
                                                    : QStringLiteral("random"));
    // sync() writes the file now, so status() can report a failure here rather than when file is
    // destroyed.
    file.sync();
    // The choice still holds for this run; only the next start will not know it.
    if (file.status() != QSettings::NoError)
        std::fprintf(stderr, "%s: cannot write %s: the practice settings are not kept\n",
            identity::kCommandName, qPrintable(file_));
}

} // namespace fretlark
