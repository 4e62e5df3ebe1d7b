// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace fretlark {

// The output device the user last chose from the Output menu, kept by name
// from one run to the next (device numbers shift as ports come and go).
class OutputMemory {
public:
    // The user's settings file in their configuration folder.
    static QString userSettingsFile();

    // An empty settingsFile remembers nothing.
    explicit OutputMemory(QString settingsFile);

    std::optional<QString> remembered() const;
    void remember(const QString& outputName);

private:
    QString file_;
};

} // namespace fretlark
