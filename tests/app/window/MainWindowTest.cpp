// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MainWindow.h"

#include "app/design/FretKeyDesign.h"
#include "app/design/MainWindowLayout.h"
#include "app/qt/SystemColours.h"
#include "app/widgets/ClickableLabel.h"
#include "app/widgets/LineShape.h"
#include "app/widgets/PictureBox.h"
#include "app/window/TwipGeometry.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/widgets/FretKeyButton.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Each test builds a fresh main window, which stays hidden unless the test shows it.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindow window;

    // Looks up a named child at any depth. A missing name records a failure but lets the test go
    // on, and callers skip the null result.
    template <typename T = QWidget> T* find(const char* name)
    {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(MainWindowTest, FrameCaptionAndMenu)
{
    EXPECT_EQ(window.objectName(), "main");
    EXPECT_EQ(window.windowTitle(), "Fretlark Synth");
    // The icon has exactly one size, 32 x 32, which is also the natural size of the icon picture
    // checked further down.
    EXPECT_EQ(window.windowIcon().availableSizes(), QList<QSize> { QSize(32, 32) });
    // The window is shown first so the central widget gets its laid-out size, which must equal the
    // design's client area converted from twips.
    window.show();
    EXPECT_EQ(window.centralWidget()->size(),
        QSize(twipsToPixels(layout::kClientWidth), twipsToPixels(layout::kClientHeight)));
    const QList<QAction*> items = window.menuBar()->actions();
    // Two plain actions, then the output submenu, and no other entries.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->objectName(), "mnuabout");
    EXPECT_EQ(items[0]->text(), "Upgrade");
    EXPECT_EQ(items[1]->objectName(), "mnuexit");
    EXPECT_EQ(items[1]->text(), "&Quit");
    for (QAction* item : { items[0], items[1] })
        EXPECT_EQ(item->menu(), nullptr) << "top-level items act when clicked";
    // After them, the menu of MIDI outputs.
    EXPECT_EQ(items[2]->text(), "&Output");
    // ASSERT stops the test here, because the lines after it dereference the menu.
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(items[2]->menu(), window.outputMenu());
    EXPECT_EQ(items[2]->menu()->objectName(), "mnuoutput");
}

TEST_F(MainWindowTest, ControlsSitWhereTheDesignPutsThem)
{
    // Every placed control from the layout is checked the same way, followed by the player
    // rectangles, the tab labels and the fret markers.
    std::vector<ControlDesign> cases = { layout::kLblNoteLetter, layout::kOption1, layout::kOption2,
        layout::kPicture1, layout::kPicture3, layout::kPicture2, layout::kLblHelp,
        layout::kLstSoundList, layout::kFrame1, layout::kLblStaveAccidental, layout::kLblAboveStave,
        layout::kLblBelowStave };
    cases.insert(cases.end(), std::begin(layout::kPlayerRects), std::end(layout::kPlayerRects));
    cases.insert(cases.end(), std::begin(layout::kTabLabels), std::end(layout::kTabLabels));
    // Fret markers carry only a name and a rectangle, so they are wrapped as designs with no
    // background to check.
    for (const FretMarker& marker : fretMarkers())
        cases.push_back({ marker.name.c_str(), marker.rect });
    for (const ControlDesign& c : cases) {
        QWidget* w = find(c.name);
        // The miss was already reported by find; skipping here avoids dereferencing null.
        if (!w)
            continue;
        // Design rectangles are in twips, and toPixels gives the expected widget geometry.
        EXPECT_EQ(w->geometry(), toPixels(c.rect)) << c.name;
        // A background colour in the design must be painted by the widget itself. That needs
        // autoFillBackground as well as the palette colour.
        if (c.background) {
            EXPECT_TRUE(w->autoFillBackground()) << c.name;
            EXPECT_EQ(w->palette().color(QPalette::Window), toQColor(*c.background)) << c.name;
        }
    }
    // Sized to its text.
    EXPECT_EQ(find<QLabel>("Label2")->pos(), toPixels(layout::kLabel2.rect).topLeft());
    EXPECT_EQ(find<QLabel>("Label2")->text(), "Sound");
}

TEST_F(MainWindowTest, TextsFontsAndStartState)
{
    EXPECT_TRUE(window.sharps()->isChecked());
    EXPECT_FALSE(window.flats()->isChecked());
    EXPECT_EQ(window.sharps()->text(), "Sharps");
    EXPECT_EQ(window.flats()->text(), "Flats");
    EXPECT_EQ(window.sharps()->layoutDirection(), Qt::RightToLeft) << "caption left of the button";
    EXPECT_TRUE(window.noteLetter()->text().isEmpty());
    EXPECT_EQ(window.noteLetter()->font().family(), "Times New Roman");
    EXPECT_EQ(window.noteLetter()->font().pointSize(), 48);
    EXPECT_TRUE(window.noteLetter()->font().bold());
    const QString help = window.help()->text();
    // The heading must be followed by exactly 63 spaces, so any change to that padding fails the
    // test.
    EXPECT_TRUE(help.startsWith(
        "Technique :" + QString(63, ' ') + "This is the standard right handed way"));
    EXPECT_TRUE(help.endsWith("hold the guitar.  Try keeping 90 degree angles, and reach under the "
                              "neck to play the 1st string."));
    EXPECT_TRUE(window.help()->wordWrap());
    EXPECT_EQ(window.soundList()->toolTip(), "Select sounds ");
    EXPECT_EQ(window.soundList()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window.soundList()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(find<QLabel>("Label1(1)")->toolTip(), "5th Fret");
    EXPECT_EQ(find<QLabel>("Label1(0)")->text(), " '");
    for (QLabel* tab : window.tabLabels()) {
        EXPECT_TRUE(tab->text().isEmpty()) << tab->objectName().toStdString();
        EXPECT_FALSE(tab->autoFillBackground()) << "transparent at start";
    }
    EXPECT_EQ(window.tabLabels()[5]->objectName(), "LblTab6th(0)");
    // isVisibleTo is false for both crotchet parts, so neither is drawn at the start, even once
    // the window is shown.
    EXPECT_FALSE(window.crotchetHead()->isVisibleTo(&window));
    EXPECT_FALSE(window.crotchetStem()->isVisibleTo(&window));
}

TEST_F(MainWindowTest, EveryKeyIsPlacedColouredAndCaptioned)
{
    // There are exactly 80 keys. Each entry in fretKeys() must exist under the name key(index) and
    // be the same object that key(index) returns.
    ASSERT_EQ(window.keys().size(), 80u);
    for (const FretKey& design : fretKeys()) {
        FretKeyButton* key
            = window.findChild<FretKeyButton*>(QStringLiteral("key(%1)").arg(design.index));
        ASSERT_NE(key, nullptr) << design.index;
        EXPECT_EQ(key, window.key(design.index));
        const FretKeyLook look = fretKeyLook(design);
        // Geometry and colour are compared against fretKeyLook(design), not against the design
        // entry itself.
        EXPECT_EQ(key->geometry(), toPixels(look.rect)) << design.index;
        EXPECT_EQ(key->background(), toQColor(look.background)) << design.index;
        EXPECT_EQ(key->text().toStdString(), design.caption);
        EXPECT_EQ(key->value(), 0);
        EXPECT_EQ(key->cursor().shape(), Qt::CrossCursor);
        EXPECT_TRUE(key->hasMouseTracking()) << "pointer moves without a button held";
        // Every caption is bold except the "+" caption.
        EXPECT_EQ(key->font().bold(), design.caption != "+") << design.index;
    }
    // Indexes with no key give null. Index 215 lies between real keys such as 212 and 229, so the
    // lookup goes by index, not by position.
    EXPECT_EQ(window.key(100), nullptr);
    EXPECT_EQ(window.key(215), nullptr);
}

TEST_F(MainWindowTest, DrawnFretboardLines)
{
    std::vector<DrawnLine> cases = fretboardLines();
    cases.insert(cases.end(), layout::playerLines().begin(), layout::playerLines().end());
    for (const DrawnLine& c : cases) {
        auto* line = window.findChild<LineShape*>(QString::fromStdString(c.name));
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_EQ(line->line(), toPixels(c.line)) << c.name;
        EXPECT_EQ(line->colour(), toQColor(c.colour)) << c.name;
        EXPECT_EQ(line->lineWidth(), c.widthPx) << c.name;
        EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents)) << c.name;
    }
}

// Keys 0 and 1 are the hidden keys (string 0 in the accessible-text tests), and Frame1 must cover
// them.
TEST_F(MainWindowTest, SpecialKeysLieUnderFrame1)
{
    QWidget* frame = find("Frame1");
    for (int index : { 0, 1 }) {
        FretKeyButton* key = window.key(index);
        // Only the part of a key inside the design's client area can be seen, so each key is
        // clipped to that area before checking that Frame1 covers it.
        const QRect visible
            = key->geometry().intersected(QRect(QPoint(0, 0), MainWindow::designClientSize()));
        EXPECT_TRUE(frame->geometry().contains(visible)) << index;
        // Frame1 is stacked above the keys.
        const QWidgetList siblings
            = frame->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Qt keeps direct children in stacking order, with later ones drawn on top, so Frame1 must
        // come after each key.
        EXPECT_GT(siblings.indexOf(frame), siblings.indexOf(key));
    }
}

TEST_F(MainWindowTest, PicturesHaveTheirNaturalSizes)
{
    struct Case {
        const char* resource;
        QSize size;
    };
    // The design size of each picture in pixels. The background's 993 x 703 bounds the area
    // compared below, and the icon's 32 x 32 matches the window icon.
    const Case cases[] = {
        { ":/pictures/background.svg", { 993, 703 } },
        { ":/pictures/fingertips.svg", { 156, 79 } },
        { ":/pictures/tab.svg", { 202, 89 } },
        { ":/pictures/stave.svg", { 280, 281 } },
        { ":/pictures/about.svg", { 746, 511 } },
        { ":/pictures/icon.svg", { 32, 32 } },
    };
    for (const Case& c : cases) {
        // Each resource must parse as a valid SVG and report exactly this default size.
        QSvgRenderer renderer(QString::fromLatin1(c.resource));
        EXPECT_TRUE(renderer.isValid()) << c.resource;
        EXPECT_EQ(renderer.defaultSize(), c.size) << c.resource;
    }
}

// The guitar picture is drawn for the part of it the window shows; when the
// window is enlarged, the part that comes into view is drawn as well.
TEST_F(MainWindowTest, EnlargingTheWindowShowsMoreOfTheGuitarPicture)
{
    window.show();
    auto* background = find<PictureBox>("background");
    // Grabbing forces a paint at the first size, so the later grab must extend that drawing rather
    // than start fresh.
    background->grab(); // drawn at the window's first size
    window.resize(window.size() + QSize(300, 200));
    // The enlarged central widget must be at least as wide as the picture, or the compared columns
    // would fall outside it.
    ASSERT_GE(window.centralWidget()->width(), 993);
    const QImage shown = background->grab().toImage();
    const QImage whole = renderSvg(":/pictures/background.svg", 1.0).toImage();
    int compared = 0;
    // Samples every tenth pixel of the picture's lower-right corner, columns 810 to 992 and rows
    // 560 to 702.
    for (int y = 560; y < 703; y += 10)
        for (int x = 810; x < 993; x += 10)
            if (qAlpha(whole.pixel(x, y)) == 255) {
                EXPECT_EQ(shown.pixel(x, y), whole.pixel(x, y)) << x << ", " << y;
                ++compared;
            }
    EXPECT_GT(compared, 0) << "no drawn part beyond the first size to compare";
}

// The note head is placed against the stave's rows, so they must be exact.
TEST_F(MainWindowTest, StavePictureRowsAndColumns)
{
    // Rendered at scale 1, so picture pixels line up with twips converted to pixels.
    const QImage image = renderSvg(":/pictures/stave.svg", 1.0).toImage();
    ASSERT_EQ(image.size(), QSize(280, 281));
    // A pixel counts as dark when it is mostly black and mostly opaque. Antialiased edges that
    // fail either threshold count as clear.
    const auto dark = [&](int x, int y) {
        return qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128;
    };
    struct Band {
        int top, left, right;
    };
    // Rows from the stave geometry; columns as the picture draws them.
    std::vector<Band> bands;
    // Ledger rows span only the note's columns, from 120 to 138 above and to 139 below, while
    // stave lines span 32 to 247.
    for (int top : stave::kLedgerLinesAbove)
        bands.push_back({ twipsToPixels(top), 120, 138 });
    for (int top : stave::kStaveLines)
        bands.push_back({ twipsToPixels(top), 32, 247 });
    for (int top : stave::kLedgerLinesBelow)
        bands.push_back({ twipsToPixels(top), 120, 139 });
    for (const Band& b : bands) {
        // Check the part of the row clear of the clef (columns 47-83).
        for (int x = b.left; x <= b.right; ++x) {
            // Columns 44 to 86 cover the clef's 47 to 83, with a three-pixel margin on each side.
            if (x >= 44 && x <= 86)
                continue;
            // Each line is exactly two pixels thick: dark on its top row and the row after, and
            // clear on the rows just above and below.
            EXPECT_TRUE(dark(x, b.top) && dark(x, b.top + 1)) << "row " << b.top << " column " << x;
            EXPECT_FALSE(dark(x, b.top - 1)) << "row " << b.top - 1 << " column " << x;
            EXPECT_FALSE(dark(x, b.top + 2)) << "row " << b.top + 2 << " column " << x;
        }
        // The line must also stop exactly at its two ends.
        EXPECT_FALSE(dark(b.left - 1, b.top)) << "row " << b.top;
        EXPECT_FALSE(dark(b.right + 1, b.top)) << "row " << b.top;
    }
    // The clef stays inside its box.
    for (int y = 0; y < 281; ++y)
        for (int x = 0; x < 120; ++x) {
            // The rows in pairs from 101 to 157 are the two-pixel stave lines drawn from column
            // 32, so dark pixels there are not part of the clef.
            const bool onStaveLine = x >= 32
                && (y == 101 || y == 102 || y == 115 || y == 116 || y == 129 || y == 130 || y == 142
                    || y == 143 || y == 156 || y == 157);
            if (dark(x, y) && !onStaveLine) {
                // Any other dark pixel left of column 120 must lie inside the clef box.
                EXPECT_TRUE(x >= 47 && x <= 83 && y >= 79 && y <= 180) << x << "," << y;
            }
        }
}

} // namespace
} // namespace fretlark
