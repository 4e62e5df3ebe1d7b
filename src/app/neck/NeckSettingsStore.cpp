// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/neck/NeckSettingsStore.h"

#include "platform/ProgramIdentity.h"

#include <QSettings>

#include <cstdio>

namespace fretlark {

namespace {

// These are the INI keys under "neck/"; the hand is written as "left" or "right".
const QString kTuning = QStringLiteral("neck/tuning");
const QString kHand = QStringLiteral("neck/hand");
const QString kLeft = QStringLiteral("left");
const QString kRight = QStringLiteral("right");

// Only the first 80 characters of the value are printed, so that a long bad value keeps the line
// short; fallback names what is used instead.
void warn(const QString& key, const QString& value, const char* fallback)
{
    std::fprintf(stderr, "%s: the setting %s=\"%s\" cannot be read; using %s\n",
        identity::kCommandName, qPrintable(key), qPrintable(value.left(80)), fallback);
}

} // namespace

NeckSettingsStore::NeckSettingsStore(QString settingsFile)
    : file_(std::move(settingsFile))
{
}

NeckSettings NeckSettingsStore::load() const
{
    NeckSettings settings;
    // With no file, the defaults are returned: a default Tuning and the right hand.
    if (file_.isEmpty())
        return settings;
    const QSettings kept(file_, QSettings::IniFormat);
    // A missing key is quiet; only a value that is present and fails to parse gets a warning.
    if (kept.contains(kTuning)) {
        const QString text = kept.value(kTuning).toString();
        if (const auto tuning = Tuning::fromText(text.toStdString()))
            settings.tuning = *tuning;
        else
            warn(kTuning, text, "the standard tuning");
    }
    if (kept.contains(kHand)) {
        const QString hand = kept.value(kHand).toString();
        // The comparison is exact and case-sensitive, so "Left" warns and falls back to the right
        // hand.
        if (hand == kLeft)
            settings.leftHanded = true;
        else if (hand != kRight)
            warn(kHand, hand, "the right hand");
    }
    return settings;
}

void NeckSettingsStore::save(const NeckSettings& settings) const
{
    if (file_.isEmpty())
        return;
    // Both keys are written on every save, which writes over any value that could not be read.
    QSettings kept(file_, QSettings::IniFormat);
    kept.setValue(kTuning, QString::fromStdString(settings.tuning.text()));
    kept.setValue(kHand, settings.leftHanded ? kLeft : kRight);
    // sync writes now, so that status reports a failure; a failure only prints a line, and the
    // settings in memory stay as they are.
    kept.sync();
    if (kept.status() != QSettings::NoError)
        std::fprintf(stderr, "%s: the guitar's tuning and hand could not be kept in %s\n",
            identity::kCommandName, qPrintable(file_));
}

} // namespace fretlark
