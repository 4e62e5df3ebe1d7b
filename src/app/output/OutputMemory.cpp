// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/OutputMemory.h"

#include "platform/ProgramIdentity.h"

#include <QSettings>

#include <cstdio>

namespace fretlark {

namespace {
const QString kOutputKey = QStringLiteral("midi/output");
}

// The organization and application are both the command name in the native format and user scope;
// fileName gives the path without reading or writing it.
QString OutputMemory::userSettingsFile()
{
    // $XDG_CONFIG_HOME/fretlark-synth/fretlark-synth.conf, ~/.config by default.
    const QString name = QLatin1String(identity::kCommandName);
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, name, name).fileName();
}

OutputMemory::OutputMemory(QString settingsFile)
    : file_(std::move(settingsFile))
{
}

// A missing key gives nullopt; a stored value is returned as text, whatever it holds.
std::optional<QString> OutputMemory::remembered() const
{
    if (file_.isEmpty())
        return std::nullopt;
    // Each call opens the file afresh, so a value written by remember is seen.
    const QVariant value = QSettings(file_, QSettings::IniFormat).value(kOutputKey);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void OutputMemory::remember(const QString& outputName)
{
    if (file_.isEmpty())
        return;
    // sync is needed before status, which otherwise would not report a failed write.
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kOutputKey, outputName);
    settings.sync();
    // The choice still holds for this run; only the next start will not know it.
    if (settings.status() != QSettings::NoError)
        std::fprintf(stderr, "%s: cannot write %s: the output chosen is not kept\n",
            identity::kCommandName, qPrintable(file_));
}

} // namespace fretlark
