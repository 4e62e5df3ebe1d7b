/*
 * Builds the main window from fixed layout data. A menu bar with two direct actions comes first;
 * then a surface gets the background picture, the drawn player figure, the fretboard lines,
 * markers and key buttons, and the displays: note letter, sharps/flats options, tab labels, stave,
 * help text and sound list. Widgets stack in creation order, so anything made later lies above
 * what came before. Key buttons are kept in keys_ by index, and their signals are forwarded as the
 * window's own. The Quit action and any close both emit quitRequested, and handling the actual
 * quit is left to whoever listens.
 */
#include "app/MainWindow.h"

#include "app/ClickableLabel.h"
#include "app/MainWindowLayout.h"
#include "app/SystemColours.h"
#include "app/TwipGeometry.h"
#include "fretboard/DrawnFretboard.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/widgets/CircleShape.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "fretboard/widgets/LineShape.h"
#include "fretboard/widgets/PictureBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>

namespace fretlark {

namespace {

// Builds a font from a design family name, a fractional point size and a bold flag. The
// substitutions installed by installFontSubstitutions decide which installed family actually draws
// it.
QFont designFont(const char* family, qreal points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont sansSerifBold() { return designFont("MS Sans Serif", 8.25, true); }

// Label defaults to QLabel and is also used with ClickableLabel. The design rectangle is in twips
// and is converted to pixels here.
template <typename Label = QLabel>
Label* placedLabel(const char* name, const TwipRect& rect, QWidget* parent)
{
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(toPixels(rect));
    return label;
}

// Window, Base and Button all take the colour, whatever kind of widget w is. Auto-fill is needed
// for the Window colour to be painted.
void setBackground(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// Sets all three text roles so that labels, radio buttons and list text all show the colour.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    w->setPalette(palette);
}

// Makes a drawn line from its design entry: its colour, its pixel width and its end points
// converted from twips.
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
    setWindowTitle(QStringLiteral("Fretlark Synth"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    buildMenu();
    buildSurface();
    // The menu is built before this line so that its height can be added to the design's client
    // size; otherwise the menu bar would take space from the surface.
    resize(designClientSize() + QSize(0, menuBar()->sizeHint().height()));
}

QSize MainWindow::designClientSize()
{
    return { twipsToPixels(layout::kClientWidth), twipsToPixels(layout::kClientHeight) };
}

void MainWindow::centreOnScreen()
{
    // Falls back to the primary screen before the window has one. With no screen at all, the
    // window stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the frame geometry, title bar included, so that the whole window is centred rather than
    // just its client area.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// Returns null for an index that no design key used.
FretKeyButton* MainWindow::key(int index) const
{
    const auto it = keys_.find(index);
    return it == keys_.end() ? nullptr : it->second;
}

// Key 0 lies under Frame1, which is raised over it, yet it can still take keyboard focus.
void MainWindow::focusFretboard() { key(0)->setFocus(Qt::OtherFocusReason); }

void MainWindow::buildMenu()
{
    // Two top-level items that act when clicked; neither has a sub-menu.
    QAction* about = menuBar()->addAction(QStringLiteral("Upgrade"));
    about->setObjectName(QStringLiteral("mnuabout"));
    // Both actions re-emit window signals; the window itself neither quits nor opens anything.
    connect(about, &QAction::triggered, this, &MainWindow::aboutRequested);
    QAction* exit = menuBar()->addAction(QStringLiteral("&Quit"));
    exit->setObjectName(QStringLiteral("mnuexit"));
    connect(exit, &QAction::triggered, this, &MainWindow::quitRequested);
}

void MainWindow::buildSurface()
{
    // The client area: the window's background colour, and over it the guitar
    // picture at its natural size from the top-left corner.
    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("surface"));
    setBackground(surface, toQColor(Colour::named(SystemColour::WindowBackground)));
    surface->setCursor(Qt::CrossCursor);
    setCentralWidget(surface);
    auto* background = new PictureBox(
        QStringLiteral("background"), QStringLiteral(":/pictures/background.svg"), surface);
    // The only geometry given in pixels rather than twips: the picture's own size.
    background->setGeometry(QRect(QPoint(0, 0), QSize(993, 703)));
    // Lets clicks, and the cross cursor, fall through to the surface beneath.
    background->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Children stack in creation order: the drawn shapes first, under every
    // control, as they are painted on the window itself.
    buildPlayerFigure(surface);
    buildFretboard(surface);
    buildDisplays(surface);

    auto* frame1 = new QFrame(surface);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::NoFrame);
    frame1->setGeometry(toPixels(layout::kFrame1));
    setBackground(frame1, toQColor(Colour::named(SystemColour::WindowBackground)));
    // Raised above the key buttons made earlier, so it covers the keys under it.
    frame1->raise(); // hides key(0) and key(1)

    // The letters play at once: the first fret key in the focus chain is key(29).
    QWidget* previous = key(29);
    // Key 29 leads the chain; the rest follow in keys_'s iteration order, and the two options come
    // after them.
    for (const auto& [index, button] : keys_) {
        if (index == 29)
            continue;
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, option1_);
    setTabOrder(option1_, option2_);
    // Initial focus, so a typed letter goes straight to the fret keys.
    key(29)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::buildPlayerFigure(QWidget* surface)
{
    // Each rectangle of the player figure is a plain coloured label that ignores the mouse.
    for (const auto& shape : layout::kPlayerRects) {
        auto* label = placedLabel(shape.name, shape.rect, surface);
        setBackground(label, toQColor(shape.colour));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (const DrawnLine& design : layout::playerLines())
        addLine(design, surface);
}

void MainWindow::buildFretboard(QWidget* surface)
{
    for (const DrawnLine& design : fretboardLines())
        addLine(design, surface);

    for (const FretMarker& design : fretMarkers()) {
        // Every marker shares one caption and differs only in name, place and tooltip.
        auto* marker = new QLabel(QString::fromLatin1(kFretMarkerCaption), surface);
        marker->setObjectName(QString::fromStdString(design.name));
        marker->setGeometry(toPixels(design.rect));
        marker->setFont(designFont("MS Sans Serif", 18, true));
        setTextColour(marker, toQColor(kNutBlue));
        marker->setToolTip(QString::fromStdString(design.tooltip));
        marker->setCursor(Qt::CrossCursor);
    }

    const QFont letterFont = sansSerifBold();
    const QFont plusFont = designFont("MS Sans Serif", 8.25, false);
    for (const FretKey& design : fretKeys()) {
        const QString caption = QString::fromStdString(design.caption);
        auto* button
            = new FretKeyButton(design.index, toQColor(design.background), caption, surface);
        // A key captioned "+" uses the regular weight; every other caption is bold.
        button->setFont(caption == QLatin1String("+") ? plusFont : letterFont);
        button->setGeometry(toPixels(design.rect));
        connect(button, &FretKeyButton::mouseMoved, this, &MainWindow::keyMouseMoved);
        connect(button, &FretKeyButton::keyPressed, this, &MainWindow::keyPressed);
        connect(button, &FretKeyButton::keyReleased, this, &MainWindow::keyReleased);
        // A repeated design index would replace the earlier pointer here, though that button would
        // stay on the surface as a child.
        keys_[design.index] = button;
    }
}

void MainWindow::buildDisplays(QWidget* surface)
{
    const QColor lavender = toQColor(layout::kLavender);
    const QColor windowText = toQColor(Colour::named(SystemColour::WindowText));

    lblNoteLetter_ = placedLabel<ClickableLabel>("LblNoteLetter", layout::kLblNoteLetter, surface);
    lblNoteLetter_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNoteLetter_->setFont(designFont("Times New Roman", 48, true));
    setBackground(lblNoteLetter_, lavender);

    option1_ = new QRadioButton(QStringLiteral("Sharps"), surface);
    option2_ = new QRadioButton(QStringLiteral("Flats"), surface);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_->setObjectName(QStringLiteral("Option2"));
    option1_->setGeometry(toPixels(layout::kOption1));
    option2_->setGeometry(toPixels(layout::kOption2));
    for (QRadioButton* option : { option1_, option2_ }) {
        // Right-to-left puts each caption to the left of its button.
        option->setLayoutDirection(Qt::RightToLeft); // caption left of the button
        option->setFont(sansSerifBold());
        setBackground(option, lavender);
        setTextColour(option, windowText);
    }
    // Radio buttons with the same parent are exclusive, so checking Sharps unchecks Flats.
    option1_->setChecked(true); // one group: the two share their parent

    picture1_
        = new PictureBox(QStringLiteral("Picture1"), QStringLiteral(":/pictures/tab.svg"), surface);
    picture1_->setGeometry(toPixels(layout::kPicture1));
    static const char* const kTabNames[6]
        = { "LblTab1st", "LblTab2nd", "LblTab3rd", "LblTab4th", "LblTab5th", "LblTab6th(0)" };
    for (int i = 0; i < 6; ++i) {
        // The tab labels are children of the tab picture, so their rectangles are measured from
        // its corner.
        auto* label = placedLabel(kTabNames[i], layout::kTabLabels[i], picture1_);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(sansSerifBold());
        setBackground(label, toQColor(layout::kWhite));
        // setBackground turned auto-fill on; turning it off keeps the white in the palette but
        // leaves the label transparent.
        label->setAutoFillBackground(false); // transparent until it carries a number
        setTextColour(label, toQColor(layout::kNoteBlue));
        tabLabels_[i] = label;
    }

    picture3_ = new PictureBox(
        QStringLiteral("Picture3"), QStringLiteral(":/pictures/stave.svg"), surface);
    picture3_->setGeometry(toPixels(layout::kPicture3));
    buildStave(picture3_);

    picture2_ = new PictureBox(
        QStringLiteral("Picture2"), QStringLiteral(":/pictures/fingertips.svg"), surface);
    picture2_->setGeometry(toPixels(layout::kPicture2));

    lblHelp_ = placedLabel<ClickableLabel>("lblHelp", layout::kLblHelp, surface);
    lblHelp_->setText(QString::fromLatin1(layout::kInitialHelp));
    lblHelp_->setWordWrap(true);
    lblHelp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHelp_->setFont(sansSerifBold());
    setBackground(lblHelp_, lavender);
    setTextColour(lblHelp_, windowText);

    auto* label2 = new QLabel(QStringLiteral("Sound"), surface);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(sansSerifBold());
    // Only the design's top-left corner is used; adjustSize then fits the label to its text.
    label2->move(toPixels(layout::kLabel2).topLeft());
    label2->adjustSize(); // sized to its text
    setBackground(label2, lavender);
    setTextColour(label2, windowText);
    label2->setCursor(Qt::CrossCursor);

    soundList_ = new QListWidget(surface);
    soundList_->setObjectName(QStringLiteral("lst_sound_list"));
    soundList_->setGeometry(toPixels(layout::kLstSoundList));
    soundList_->setFont(sansSerifBold());
    soundList_->setCursor(Qt::ArrowCursor);
    soundList_->setToolTip(QStringLiteral("Select sounds "));
    soundList_->setSelectionMode(QAbstractItemView::SingleSelection);
    soundList_->setSortingEnabled(false);
    // Letters must reach the fret keys, so the list stays out of the Tab chain.
    soundList_->setFocusPolicy(Qt::ClickFocus);
}

void MainWindow::buildStave(QWidget* stave)
{
    const QColor noteBlue = toQColor(layout::kNoteBlue);
    const QColor windowBackground = toQColor(Colour::named(SystemColour::WindowBackground));

    // The masks lie over the ledger lines of the picture; the note lies over them.
    aboveStave_ = placedLabel("LblAboveStave", layout::kLblAboveStave, stave);
    setBackground(aboveStave_, windowBackground);
    belowStave_ = placedLabel("LblBelowStave", layout::kLblBelowStave, stave);
    setBackground(belowStave_, windowBackground);

    staveAccidental_ = placedLabel("LblStaveAccidental", layout::kLblStaveAccidental, stave);
    staveAccidental_->setFont(designFont("MS Sans Serif", 12, true));
    staveAccidental_->setAlignment(Qt::AlignCenter);
    setTextColour(staveAccidental_, noteBlue);

    // Hidden until there is a note to show.
    crotchetHead_ = new CircleShape(QStringLiteral("ShapeCrotchet"), noteBlue, stave);
    crotchetHead_->setGeometry(toPixels(layout::kShapeCrotchet));
    crotchetHead_->hide();

    crotchetStem_ = new LineShape(QStringLiteral("LineCrotchet"), noteBlue, 2, stave);
    const int x = twipsToPixels(layout::kLineCrotchetX);
    // Starts as a zero-length stem at its design x; only while hidden.
    crotchetStem_->setLine(QLine(x, 0, x, 0));
    crotchetStem_->hide();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every close request runs the Quit sequence; the close is never refused.
    event->accept();
    // Closing the window from the Quit sequence arrives here again, so the listener has to ignore
    // requests that come after the first.
    emit quitRequested();
}

} // namespace fretlark
