// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MainWindow.h"

#include "app/design/DrawnFretboard.h"
#include "app/design/FretKeyDesign.h"
#include "app/design/MainWindowLayout.h"
#include "app/design/NeckMirror.h"
#include "app/qt/FontMapping.h"
#include "app/qt/SystemColours.h"
#include "app/widgets/CircleShape.h"
#include "app/widgets/ClickableLabel.h"
#include "app/widgets/HelpLabel.h"
#include "app/widgets/LineShape.h"
#include "app/widgets/PictureBox.h"
#include "app/window/AccessibleNames.h"
#include "app/window/DesignedWidgets.h"
#include "app/window/TwipGeometry.h"
#include "app/window/WindowPlacement.h"
#include "fretboard/AccessibleText.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "platform/ProgramIdentity.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>

namespace fretlark {

namespace {

// The one bold sans-serif font of the design, shared by the option captions, tab numbers,
// open-string names, help text, "Sound" caption and instrument list.
QFont sansSerifBold() { return toQFont(layout::kSansSerifBold); }

// Builds a drawn line from its design, converting the twip line to pixels; callers keep the
// returned widget's pixel line as its right-handed position for mirroring.
LineShape* addLine(const DrawnLine& design, QWidget* parent)
{
    auto* line = new LineShape(
        QString::fromStdString(design.name), toQColor(design.colour), design.widthPx, parent);
    line->setLine(toPixels(design.line));
    return line;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QLatin1String(identity::kProgramName));
    // The 32 x 32 icon, drawn once at that size: an icon made from the SVG file
    // would be drawn again at four sizes when the window first shows.
    setWindowIcon(QIcon(renderSvg(QStringLiteral(":/pictures/icon.svg"), devicePixelRatioF())));
    // The menu comes first so that the menu bar exists and has a height when the window is resized
    // below; screen-reader names are given after both builds, when the controls exist.
    buildMenu();
    buildSurface();
    nameForScreenReaders(*this);
    // The design size covers the client area alone, so the menu bar's hinted height is added to
    // keep the surface at its designed size beneath it.
    resize(designClientSize() + QSize(0, menuBar()->sizeHint().height()));
}

QSize MainWindow::designClientSize()
{
    return { twipsToPixels(layout::kClientWidth), twipsToPixels(layout::kClientHeight) };
}

// A window not yet placed on a screen falls back to the primary screen; with no screen at all it
// is left where it is.
void MainWindow::centreOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame size includes the title bar and borders. For example, an 800 x 600 frame on an
    // area at (0, 0) of 1920 x 1040 goes to (560, 220); a frame 1200 high gets y = 0, not -80.
    move(centredOnScreen(frameGeometry().size(), screen->availableGeometry()));
}

// Null for an index that no fret key was built with; callers that dereference the result rely on
// the index being in the design.
FretKeyButton* MainWindow::key(int index) const
{
    const auto it = keys_.find(index);
    return it == keys_.end() ? nullptr : it->second;
}

// Needs kFocusKey to be one of the built keys, since the result of key() is used unchecked.
void MainWindow::focusFretboard() { key(kFocusKey)->setFocus(Qt::OtherFocusReason); }

// The ampersands give Alt mnemonics; the Output menu is left empty here.
void MainWindow::buildMenu()
{
    // Two top-level items that act when clicked, then the Output menu.
    QAction* about = menuBar()->addAction(QStringLiteral("Upgrade"));
    about->setObjectName(QStringLiteral("mnuabout"));
    connect(about, &QAction::triggered, this, &MainWindow::aboutRequested);
    QAction* exit = menuBar()->addAction(QStringLiteral("&Quit"));
    exit->setObjectName(QStringLiteral("mnuexit"));
    connect(exit, &QAction::triggered, this, &MainWindow::quitRequested);
    outputMenu_ = menuBar()->addMenu(QStringLiteral("&Output"));
    outputMenu_->setObjectName(QStringLiteral("mnuoutput"));
}

void MainWindow::buildSurface()
{
    // The client area: the window's background colour, and over it the guitar
    // picture at its natural size from the top-left corner.
    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("surface"));
    setBackground(surface, toQColor(layout::kWindowBackground));
    surface->setCursor(Qt::CrossCursor);
    setCentralWidget(surface);
    // Mouse events pass through the picture to the surface beneath it, which carries the cross
    // cursor.
    auto* background = new PictureBox(
        QStringLiteral("background"), QStringLiteral(":/pictures/background.svg"), surface);
    background->setGeometry(QRect(0, 0, layout::kBackgroundWidthPx, layout::kBackgroundHeightPx));
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Registered both as a neck part, to be moved, and as a picture, to be drawn mirrored, when
    // the hand changes.
    addNeckPart(background);
    neckPictures_.push_back(background);

    // Children stack in creation order: the drawn shapes first, under every
    // control, as they are painted on the window itself.
    buildPlayerFigure(surface);
    buildFretboard(surface);
    buildDisplays(surface);

    // Raised above every widget created so far, since later children would otherwise stack over
    // it.
    auto* frame1 = placed<QFrame>(layout::kFrame1, surface);
    frame1->setFrameShape(QFrame::NoFrame);
    frame1->raise(); // hides key(0) and key(1)

    // The letters play at once: a fret key is first in the focus chain.
    QWidget* previous = key(layout::kFirstKeyInTabOrder);
    // The map iterates in ascending index, so after the first key the chain runs through every
    // other key in index order, then the two options; the sound list stays out of it.
    for (const auto& [index, button] : keys_) {
        if (index == layout::kFirstKeyInTabOrder)
            continue;
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, option1_);
    setTabOrder(option1_, option2_);
    key(layout::kFirstKeyInTabOrder)->setFocus(Qt::OtherFocusReason);
}

// The figure's rectangles and lines are recorded with their right-handed geometry, so
// setLeftHanded can mirror them; the rectangles let the mouse through.
void MainWindow::buildPlayerFigure(QWidget* surface)
{
    for (const auto& shape : layout::kPlayerRects) {
        auto* label = placed(shape, surface);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        addNeckPart(label);
    }
    for (const DrawnLine& design : layout::playerLines()) {
        LineShape* line = addLine(design, surface);
        neckLines_.emplace_back(line, line->line());
    }
}

// Builds, in stacking order, the fret lines, the fret markers, the keys and the open-string names;
// each part's geometry is set before addNeckPart records it.
void MainWindow::buildFretboard(QWidget* surface)
{
    for (const DrawnLine& design : fretboardLines()) {
        LineShape* line = addLine(design, surface);
        neckLines_.emplace_back(line, line->line());
    }

    for (const FretMarker& design : fretMarkers()) {
        auto* marker = new QLabel(QString::fromLatin1(kFretMarkerCaption), surface);
        marker->setObjectName(QString::fromStdString(design.name));
        marker->setGeometry(toPixels(design.rect));
        marker->setFont(toQFont(kFretMarkerFont));
        setTextColour(marker, toQColor(kNutBlue));
        marker->setToolTip(QString::fromStdString(design.tooltip));
        marker->setCursor(Qt::CrossCursor);
        addNeckPart(marker);
    }

    for (const FretKey& design : fretKeys()) {
        const FretKeyLook look = fretKeyLook(design);
        const QString caption = QString::fromStdString(design.caption);
        auto* button = new FretKeyButton(design.index, toQColor(look.background), caption, surface);
        button->setFont(toQFont(fretKeyFont(design)));
        button->setGeometry(toPixels(look.rect));
        // The buttons' own signals are forwarded as the window's signals, keeping the key index.
        connect(button, &FretKeyButton::mouseMoved, this, &MainWindow::keyMouseMoved);
        connect(button, &FretKeyButton::keyPressed, this, &MainWindow::keyPressed);
        connect(button, &FretKeyButton::keyReleased, this, &MainWindow::keyReleased);
        // A later design with an index already used replaces the map entry, though both buttons
        // remain children of the surface.
        keys_[design.index] = button;
        // The hidden keys stay under Frame1 on either hand.
        if (design.string != 0)
            addNeckPart(button);
    }

    // The open strings' names, just outside the nut, for a tuning other than
    // standard; the open keys' own captions cannot say "F#" or "Eb".
    for (int string = 1; string <= kStringCount; ++string) {
        // Needs every string's open key to have been built in the loop above.
        const QRect open = key(keyIndexAt(string, 0))->geometry();
        auto* name = new QLabel(surface);
        name->setObjectName(QStringLiteral("OpenString%1").arg(string));
        // One key width to the left of the open key, two pixels narrower, same top and height: an
        // open key at x 100, width 40, gives a name at x 60, width 38.
        name->setGeometry(open.left() - open.width(), open.top(), open.width() - 2, open.height());
        name->setAlignment(Qt::AlignCenter);
        name->setFont(sansSerifBold());
        setBackground(name, toQColor(layout::kWhite));
        setTextColour(name, toQColor(layout::kNoteBlue));
        name->hide();
        addNeckPart(name);
        openNames_[string - 1] = name;
    }
}

// Records the geometry the part has at this moment, so the part must already be placed where the
// right-handed design puts it.
void MainWindow::addNeckPart(QWidget* part) { neckParts_.emplace_back(part, part->geometry()); }

void MainWindow::setTuning(const Tuning& tuning)
{
    for (const auto& [index, button] : keys_) {
        const std::string caption = keyCaption(index, tuning);
        button->setText(QString::fromStdString(caption));
        // A copy of the key's design with the new caption, so the font is chosen for the caption
        // the key will show; the index is assumed present in the design table.
        FretKey design = *findFretKey(index);
        design.caption = caption;
        button->setFont(toQFont(fretKeyFont(design)));
    }
    nameForScreenReaders(*this, tuning);
    const QString tuningText = QString::fromStdString(tuning.text());
    for (int string = 1; string <= kStringCount; ++string) {
        QLabel* name = openNames_[string - 1];
        name->setText(QString::fromStdString(tuning.openStringName(string)));
        // Takes one space-separated field of the tuning text, counted from the far end: with six
        // strings, string 1 reads field 5 and string 6 reads field 0.
        name->setAccessibleName(QStringLiteral("%1 tuned to %2")
                                    .arg(QString::fromStdString(stringName(string)),
                                        tuningText.section(QLatin1Char(' '), kStringCount - string,
                                            kStringCount - string)));
        name->setVisible(!tuning.isStandard());
    }
}

// Every move starts from the stored right-handed geometry rather than the current one, so repeated
// calls with the same hand change nothing and switching back restores the design exactly.
void MainWindow::setLeftHanded(bool leftHanded)
{
    leftHanded_ = leftHanded;
    const NeckMirror mirror(twipsToPixels(layout::kClientWidth), leftHanded);
    for (const auto& [part, rect] : neckParts_)
        part->move(mirror.boxLeft(rect.left(), rect.width()), rect.top());
    for (const auto& [line, design] : neckLines_)
        line->setLine(QLine(
            mirror.column(design.x1()), design.y1(), mirror.column(design.x2()), design.y2()));
    for (PictureBox* picture : neckPictures_)
        picture->setMirrored(leftHanded);
    // The opening lesson names the hand the picture shows.
    QString help = lblHelp_->text();
    // Only the help text's exact phrases are swapped; text without them is left as it is.
    if (leftHanded)
        help.replace(QStringLiteral("standard right handed"), QStringLiteral("left handed"));
    else
        help.replace(
            QStringLiteral("the left handed"), QStringLiteral("the standard right handed"));
    lblHelp_->setText(help);
}

void MainWindow::buildDisplays(QWidget* surface)
{
    const QColor windowText = toQColor(layout::kWindowText);

    lblNoteLetter_ = placed<ClickableLabel>(layout::kLblNoteLetter, surface);
    lblNoteLetter_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNoteLetter_->setFont(toQFont(layout::kNoteLetterFont));

    option1_ = placed<QRadioButton>(layout::kOption1, surface);
    option2_ = placed<QRadioButton>(layout::kOption2, surface);
    option1_->setText(QStringLiteral("Sharps"));
    option2_->setText(QStringLiteral("Flats"));
    // Right-to-left layout puts each caption on the left of its button.
    for (QRadioButton* option : { option1_, option2_ }) {
        option->setLayoutDirection(Qt::RightToLeft); // caption left of the button
        option->setFont(sansSerifBold());
        setTextColour(option, windowText);
    }
    option1_->setChecked(true); // one group: the two share their parent

    // The tab numbers are children of the tab picture, so their rectangles are in its coordinates;
    // index 0 is the 1st string.
    picture1_ = placedPicture(layout::kPicture1, QStringLiteral(":/pictures/tab.svg"), surface);
    for (int i = 0; i < kStringCount; ++i) {
        auto* label = placed(layout::kTabLabels[i], picture1_);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(sansSerifBold());
        setBackground(label, toQColor(layout::kTabNumberBackground));
        label->setAutoFillBackground(false); // transparent until it carries a number
        setTextColour(label, toQColor(layout::kNoteBlue));
        tabLabels_[i] = label;
    }

    picture3_ = placedPicture(layout::kPicture3, QStringLiteral(":/pictures/stave.svg"), surface);
    buildStave(picture3_);

    // The fingertips are mirrored with the neck, unlike the tab and stave pictures, which keep
    // their places.
    picture2_
        = placedPicture(layout::kPicture2, QStringLiteral(":/pictures/fingertips.svg"), surface);
    addNeckPart(picture2_);
    neckPictures_.push_back(picture2_);

    lblHelp_ = placed<HelpLabel>(layout::kLblHelp, surface);
    lblHelp_->setText(QString::fromLatin1(layout::kInitialHelp));
    lblHelp_->setWordWrap(true);
    lblHelp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHelp_->setFont(sansSerifBold());
    setTextColour(lblHelp_, windowText);

    // The caption is sized to its text after the font is set, so the size follows that font.
    auto* label2 = placed(layout::kLabel2, surface);
    label2->setText(QStringLiteral("Sound"));
    label2->setFont(sansSerifBold());
    label2->adjustSize(); // sized to its text
    setTextColour(label2, windowText);
    label2->setCursor(Qt::CrossCursor);

    soundList_ = placed<QListWidget>(layout::kLstSoundList, surface);
    soundList_->setFont(sansSerifBold());
    soundList_->setCursor(Qt::ArrowCursor);
    soundList_->setToolTip(QStringLiteral("Select sounds "));
    soundList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows stay in the order added, so a row number stays equal to the program number the
    // instrument list sends.
    soundList_->setSortingEnabled(false);
    // Letters must reach the fret keys, so the list stays out of the Tab chain.
    soundList_->setFocusPolicy(Qt::ClickFocus);
}

// Creation order stacks the parts bottom to top: the masks, the extra ledger lines, the
// accidental, the crotchet head and the stem.
void MainWindow::buildStave(QWidget* stave)
{
    const QColor noteBlue = toQColor(layout::kNoteBlue);

    // The masks lie over the ledger lines of the picture; the note lies over them.
    aboveStave_ = placed(layout::kLblAboveStave, stave);
    belowStave_ = placed(layout::kLblBelowStave, stave);

    // In the picture's own style: black, two pixels thick, as wide as its ledger lines.
    const auto ledger = [stave](int top, const char* name) {
        auto* line = new QLabel(stave);
        line->setObjectName(QString::fromLatin1(name));
        line->setGeometry(toPixels(TwipRect { stave::kLedgerLeft, top,
            stave::kLedgerRight - stave::kLedgerLeft, stave::kLineThickness }));
        setBackground(line, Qt::black);
        line->hide();
        return line;
    };
    extraAbove_ = { ledger(stave::kExtraLedgerLinesAbove[0], "LedgerAbove4"),
        ledger(stave::kExtraLedgerLinesAbove[1], "LedgerAbove5") };
    extraBelow_ = { ledger(stave::kExtraLedgerLinesBelow[0], "LedgerBelow4"),
        ledger(stave::kExtraLedgerLinesBelow[1], "LedgerBelow5") };

    staveAccidental_ = placed(layout::kLblStaveAccidental, stave);
    staveAccidental_->setFont(toQFont(layout::kStaveAccidentalFont));
    staveAccidental_->setAlignment(Qt::AlignCenter);
    setTextColour(staveAccidental_, noteBlue);

    crotchetHead_
        = new CircleShape(QString::fromLatin1(layout::kShapeCrotchet.name), noteBlue, stave);
    crotchetHead_->setGeometry(toPixels(layout::kShapeCrotchet.rect));
    crotchetHead_->hide();

    // The stem starts as a zero-length line at its column, hidden.
    crotchetStem_ = new LineShape(
        QString::fromLatin1(layout::kLineCrotchetName), noteBlue, stave::kStemWidthPixels, stave);
    const int x = twipsToPixels(layout::kLineCrotchetX);
    crotchetStem_->setLine(QLine(x, 0, x, 0));
    crotchetStem_->hide();
}

// The quit signal is emitted after the close is accepted, so its handlers run while the close
// proceeds.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every close request runs the Quit sequence; the close is never refused.
    event->accept();
    emit quitRequested();
}

} // namespace fretlark
