// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/FretboardScreen.h"

#include "app/design/MainWindowLayout.h"
#include "app/design/Twips.h"
#include "app/widgets/ClickableLabel.h"
#include "app/widgets/LineShape.h"
#include "app/widgets/PictureBox.h"
#include "app/window/AccessibleNames.h"
#include "app/window/MainWindow.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/StaveTable.h"
#include "fretboard/TabLayout.h"
#include "fretboard/Tuning.h"
#include "fretboard/widgets/FretKeyButton.h"

#include <QLabel>
#include <QRadioButton>

namespace fretlark {

namespace {

// The explicit length means the view needs no terminating null.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Only the vertical position changes: the top is converted from twips to pixels and x is kept.
void moveTop(QWidget* w, int topTwips) { w->move(w->x(), twipsToPixels(topTwips)); }

} // namespace

FretboardScreen::FretboardScreen(MainWindow& window)
    : window_(window)
{
}

int FretboardScreen::keyValue(int index) const
{
    const FretKeyButton* key = window_.key(index);
    // An index with no key reads as 0, and setKeyValue below ignores such an index.
    return key ? key->value() : 0;
}

void FretboardScreen::setKeyValue(int index, int value)
{
    if (FretKeyButton* key = window_.key(index))
        key->setValue(value);
}

void FretboardScreen::showNote(int index)
{
    // While held_ is set, hovering leaves every display as it is.
    if (held_)
        return;
    // The spelling is read afresh on every hover; changing it redraws nothing.
    const StaveRow* row = staveRowForNote(keyNote(index), window_.sharps()->isChecked());
    // A note with no stave row leaves the displays unchanged; this includes 0, which keyNote gives
    // for the hidden keys.
    if (!row)
        return;
    window_.noteLetter()->setText(text(row->letter));
    writeStave(*row);
    describeNoteForScreenReaders(window_, *row);

    // The help text changes only when helpTextFor gives one; otherwise the previous text stays.
    if (const auto help = helpTextFor(index, tuning_))
        window_.help()->setText(text(*help));
}

void FretboardScreen::showStave(int index, bool sharps)
{
    const StaveRow* row = staveRowForNote(keyNote(index), sharps);
    if (!row)
        return;
    // The note appears on the stave but without its letter.
    window_.noteLetter()->setText(QString());
    writeStave(*row);
    describeNoteForScreenReaders(window_, *row);
    // Must come after describeNoteForScreenReaders, which has just set this description; in the
    // other order the letter's description would survive.
    window_.noteLetter()->setAccessibleDescription(QString());
}

int FretboardScreen::keyNote(int index) const
{
    // The two hidden keys show nothing, as their pitch numbers have no row.
    const FretKey* key = findFretKey(index);
    // String 0 marks the hidden keys, and an index with no key also gives 0.
    return key && key->string != 0 ? keyMidiNote(index, tuning_) : 0;
}

void FretboardScreen::writeStave(const StaveRow& row)
{
    window_.staveAccidental()->setText(text(row.accidental));
    LineShape* stem = window_.crotchetStem();
    // The stem keeps its x; only its two ends move to the row's heights.
    const int x = stem->line().x1();
    stem->setLine(QLine(x, twipsToPixels(row.stemY1), x, twipsToPixels(row.stemY2)));
    stem->show();
    moveTop(window_.crotchetHead(), row.headTop);
    window_.crotchetHead()->show();
    // Without a top in the row, the accidental label stays where it was.
    if (row.accidentalTop)
        moveTop(window_.staveAccidental(), *row.accidentalTop);
    moveTop(window_.aboveStaveMask(), row.aboveMaskTop);
    moveTop(window_.belowStaveMask(), row.belowMaskTop);
    // A positive extraLedgers shows lines above and a negative one shows lines below: 2 shows both
    // above, and -1 shows only the first below.
    for (int i = 0; i < 2; ++i) {
        window_.extraLedgersAbove()[i]->setVisible(row.extraLedgers > i);
        window_.extraLedgersBelow()[i]->setVisible(-row.extraLedgers > i);
    }
}

void FretboardScreen::clearDisplays()
{
    window_.noteLetter()->setText(QString());
    window_.noteLetter()->setAccessibleDescription(QString());
    window_.staveAccidental()->setText(QString());
    window_.crotchetHead()->hide();
    window_.crotchetStem()->hide();
    // The masks go back over every ledger line.
    moveTop(window_.aboveStaveMask(), layout::kLblAboveStave.rect.top);
    moveTop(window_.belowStaveMask(), layout::kLblBelowStave.rect.top);
    for (int i = 0; i < 2; ++i) {
        window_.extraLedgersAbove()[i]->hide();
        window_.extraLedgersBelow()[i]->hide();
    }
    window_.stavePicture()->setAccessibleDescription(QString());
    for (QLabel* label : window_.tabLabels()) {
        label->setText(QString());
        // Empty tab labels also lose the white box that setTabHighlighting may have given them.
        label->setAutoFillBackground(false);
    }
    window_.tabPicture()->setAccessibleDescription(QString());
}

void FretboardScreen::showTab(int index)
{
    if (held_)
        return;
    const auto captions = tabCaptions(index);
    // An index with no captions leaves the tab as it was.
    if (!captions)
        return;
    for (int i = 0; i < kStringCount; ++i)
        window_.tabLabels()[i]->setText(QString::fromStdString((*captions)[i]));
    describeTabForScreenReaders(window_, index);
}

void FretboardScreen::clearTabHighlighting()
{
    if (held_)
        return;
    for (QLabel* label : window_.tabLabels())
        label->setAutoFillBackground(false);
}

void FretboardScreen::setTabHighlighting()
{
    // A label with a number gets its white box so the line does not run
    // through the digits.
    if (held_)
        return;
    // Empty labels stay transparent, so the tab line shows through them.
    for (QLabel* label : window_.tabLabels())
        label->setAutoFillBackground(!label->text().isEmpty());
}

// repaint paints at once rather than scheduling it as update does.
void FretboardScreen::repaintNow()
{
    // Paint only: handling input here would open another door for nesting.
    window_.repaint();
}

} // namespace fretlark
