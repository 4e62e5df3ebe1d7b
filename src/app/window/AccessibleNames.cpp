// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/AccessibleNames.h"

#include "app/design/DrawnFretboard.h"
#include "app/widgets/ClickableLabel.h"
#include "app/widgets/PictureBox.h"
#include "app/window/MainWindow.h"
#include "fretboard/AccessibleText.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"
#include "fretboard/widgets/FretKeyButton.h"

#include <QLabel>
#include <QListWidget>

namespace fretlark {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

void nameForScreenReaders(MainWindow& window) { nameForScreenReaders(window, Tuning()); }

void nameForScreenReaders(MainWindow& window, const Tuning& tuning)
{
    // Keys 0 and 1 lie under Frame1 and have no name: no one sees them, so no
    // one should hear them listed.
    for (const auto& [index, key] : window.keys()) {
        const std::string name = keyAccessibleName(index, tuning);
        key->setAccessibilityHidden(name.empty());
        key->setAccessibleName(text(name));
    }
    // Key 0 still takes the keyboard for letter play; given the focus, it says so.
    window.key(kFocusKey)->setAccessibleName(
        QStringLiteral("Letters A to G play the notes A3 to G4"));

    window.soundList()->setAccessibleName(QStringLiteral("Sound"));
    window.noteLetter()->setAccessibleName(QStringLiteral("Note"));
    window.tabPicture()->setAccessibleName(QStringLiteral("Tab"));
    for (int i = 0; i < int(window.tabLabels().size()); ++i)
        window.tabLabels()[i]->setAccessibleName(
            QStringLiteral("Tab, %1").arg(text(stringName(i + 1))));
    window.stavePicture()->setAccessibleName(QStringLiteral("Stave"));

    // The fret markers' caption is an apostrophe; their tooltip says which fret.
    for (const FretMarker& marker : fretMarkers())
        if (auto* label = window.findChild<QLabel*>(text(marker.name)))
            label->setAccessibleName(text(marker.tooltip));
}

void describeNoteForScreenReaders(MainWindow& window, const StaveRow& row)
{
    window.noteLetter()->setAccessibleDescription(text(spokenNoteName(row.letter)));
    window.stavePicture()->setAccessibleDescription(text(staveAccessibleDescription(row)));
}

void describeTabForScreenReaders(MainWindow& window, int index)
{
    window.tabPicture()->setAccessibleDescription(text(tabAccessibleDescription(index)));
}

} // namespace fretlark
