// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/neck/CustomTuningDialog.h"

#include "fretboard/AccessibleText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace fretlark {

namespace {

// Builds a note name with its octave from a MIDI number, where 60 is middle C: 60 % 12 = 0 gives
// "C" and 60 / 12 - 1 = 4 gives the octave, so the text is "C4".
QString noteText(int midi)
{
    static const char* const kNames[]
        = { "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B" };
    return QStringLiteral("%1%2").arg(QLatin1String(kNames[midi % 12])).arg(midi / 12 - 1);
}

} // namespace

CustomTuningDialog::CustomTuningDialog(const Tuning& start, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomTuning"));
    setWindowTitle(QStringLiteral("Custom tuning"));
    auto* form = new QFormLayout(this);
    // The rows run from the highest string number down, so the 6th string is on top, while
    // strings_ is still indexed by string - 1, so strings_[0] holds the 1st string.
    for (int string = kStringCount; string >= 1; --string) {
        auto* list = new QComboBox(this);
        const QString name = QString::fromStdString(stringName(string));
        list->setObjectName(QStringLiteral("TuningString%1").arg(string));
        list->setAccessibleName(name);
        const int standard = standardOpenNote(string);
        // Each list offers every pitch from kMaxShift semitones below to kMaxShift above the
        // string's standard note, with the MIDI number as item data; a standard note of 40 and a
        // shift of 5 give the items 35 to 45, eleven in all.
        for (int midi = standard - Tuning::kMaxShift; midi <= standard + Tuning::kMaxShift; ++midi)
            list->addItem(noteText(midi), midi);
        // findData returns -1 when the start note lies outside the list's range, and that leaves
        // the list with nothing selected.
        list->setCurrentIndex(list->findData(start.openNote(string)));
        form->addRow(name, list);
        strings_[std::size_t(string - 1)] = list;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

Tuning CustomTuningDialog::tuning() const
{
    // The notes are read in strings_ order, 1st string first; a list with nothing selected has no
    // current data and reads as 0.
    std::array<int, kStringCount> notes {};
    for (int i = 0; i < kStringCount; ++i)
        notes[std::size_t(i)] = strings_[std::size_t(i)]->currentData().toInt();
    // Only the lists' own pitches can be chosen; the standard tuning otherwise.
    return Tuning::fromOpenNotes(notes).value_or(Tuning());
}

} // namespace fretlark
