// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/Tuning.h"

#include <QDialog>

#include <array>

class QComboBox;

namespace fretlark {

// Sets a tuning string by string, 6th string first, each within five
// semitones of its standard pitch: the lists offer nothing else, so whatever
// is chosen is a valid tuning.
class CustomTuningDialog : public QDialog {
    Q_OBJECT
public:
    CustomTuningDialog(const Tuning& start, QWidget* parent);

    Tuning tuning() const;
    // 1st string first.
    const std::array<QComboBox*, kStringCount>& strings() const { return strings_; }

private:
    std::array<QComboBox*, kStringCount> strings_ {};
};

} // namespace fretlark
