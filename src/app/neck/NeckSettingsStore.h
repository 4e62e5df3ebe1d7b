// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/Tuning.h"

#include <QString>

namespace fretlark {

// How the guitar is set up: its tuning and the hand it is held in.
struct NeckSettings {
    Tuning tuning;
    bool leftHanded = false;
    bool operator==(const NeckSettings&) const = default;
};

// The neck's settings kept from one run to the next in the program's settings
// file under "neck/": the tuning in its text form ("D2 A2 D3 G3 B3 E4") and
// the hand. A value that cannot be read gives the standard tuning or the right
// hand, with a line on stderr, and is written over at the next change.
class NeckSettingsStore {
public:
    // An empty settingsFile keeps nothing.
    explicit NeckSettingsStore(QString settingsFile);

    NeckSettings load() const;
    void save(const NeckSettings& settings) const;

private:
    QString file_;
};

} // namespace fretlark
