// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/OutputMemory.h"

#include <QSettings>

#include <cstdio>

namespace fretlark {

namespace {
const QString kOutputKey = QStringLiteral("midi/output");
}

QString OutputMemory::userSettingsFile()
{
    // $XDG_CONFIG_HOME/fretlark-synth/fretlark-synth.conf, ~/.config by default.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("fretlark-synth"), QStringLiteral("fretlark-synth"))
        .fileName();
}

OutputMemory::OutputMemory(QString settingsFile)
    : file_(std::move(settingsFile))
{
}

std::optional<QString> OutputMemory::remembered() const
{
    if (file_.isEmpty())
        return std::nullopt;
    const QVariant value = QSettings(file_, QSettings::IniFormat).value(kOutputKey);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void OutputMemory::remember(const QString& outputName)
{
    if (file_.isEmpty())
        return;
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kOutputKey, outputName);
    settings.sync();
    // The choice still holds for this run; only the next start will not know it.
    if (settings.status() != QSettings::NoError)
        std::fprintf(stderr, "fretlark-synth: cannot write %s: the output chosen is not kept\n",
            qPrintable(file_));
}

} // namespace fretlark
