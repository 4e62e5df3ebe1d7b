// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/PracticeSession.h"

#include <QString>

namespace fretlark {

// The practice scope, session length and choice of questions, kept from one
// run to the next in the program's settings file under "practice/". The exercise is not kept: each
// is started from the menu.
class PracticeSettingsStore {
public:
    // What a first run offers: the whole neck, sharps, ten questions, chosen
    // where the learner is weak.
    static PracticeSettings defaults();

    // An empty settingsFile keeps nothing.
    explicit PracticeSettingsStore(QString settingsFile);

    // The kept scope, length and choice; each value missing or unreadable is
    // the default's.
    PracticeSettings load() const;
    void save(const PracticeSettings& settings) const;

private:
    QString file_;
};

} // namespace fretlark
