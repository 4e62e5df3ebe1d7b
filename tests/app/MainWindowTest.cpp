/*
 * Checks that a freshly built main window matches its design: the frame size, caption and two
 * top-level menu items, each named control's place and background, the fret keys built from the
 * fretKeys table, the drawn fretboard lines and the SVG pictures. Design rectangles are written in
 * twips and turned into pixels through px, so each expected value is the design's own number. The
 * stave picture is rendered and its rows checked pixel by pixel, because the note head is placed
 * against those rows.
 */
#include "app/MainWindow.h"

#include "app/ClickableLabel.h"
#include "app/SystemColours.h"
#include "fretboard/KeyLayout.h"
#include "fretboard/widgets/FretKeyButton.h"
#include "fretboard/widgets/LineShape.h"
#include "fretboard/widgets/PictureBox.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

// Converts each of the four design values from twips to pixels separately, so rounding applies to
// left, top, width and height individually rather than to the right and bottom edges.
QRect px(int left, int top, int width, int height)
{
    return { twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height) };
}

class MainWindowTest : public ::testing::Test {
protected:
    // Built anew for each test and not shown unless the test shows it.
    MainWindow window;

    // Finds a child by object name, records a failure naming it when it is absent, and returns
    // null so the caller can skip that case.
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
    window.show();
    // Once shown, the client area below the menu bar is 801 by 548 pixels.
    EXPECT_EQ(window.centralWidget()->size(), QSize(801, 548));
    const QList<QAction*> items = window.menuBar()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->objectName(), "mnuabout");
    EXPECT_EQ(items[0]->text(), "Upgrade");
    EXPECT_EQ(items[1]->objectName(), "mnuexit");
    EXPECT_EQ(items[1]->text(), "&Quit");
    for (QAction* item : items)
        EXPECT_EQ(item->menu(), nullptr) << "top-level items act when clicked";
}

TEST_F(MainWindowTest, ControlsSitWhereTheDesignPutsThem)
{
    struct Case {
        const char* name;
        QRect rect;
        QColor background; // invalid: not checked
    };
    const QColor lavender(192, 192, 255);
    // Rectangles are given in design twips; a default QColor is invalid and skips the background
    // check, and Picture3's negative top is kept as the design places it.
    const Case cases[] = {
        { "LblNoteLetter", px(720, 720, 1935, 1575), lavender },
        { "Option1", px(1080, 1800, 1215, 255), lavender },
        { "Option2", px(1080, 2040, 1215, 195), lavender },
        { "Picture1", px(2880, 960, 3015, 1335), {} },
        { "Picture3", px(5880, -240, 2895, 3615), {} },
        { "Picture2", px(3240, 3360, 2415, 1095), {} },
        { "lblHelp", px(3240, 6960, 5115, 840), lavender },
        { "lst_sound_list", px(9600, 240, 2175, 1200), {} },
        { "Frame1", px(0, 7800, 1095, 495),
            toQColor(Colour::named(SystemColour::WindowBackground)) },
        { "Label5", px(3720, 6360, 1215, 255), QColor(255, 192, 128) },
        { "Label3", px(3600, 6600, 1455, 3375), QColor(255, 0, 0) },
        { "Label1(0)", px(4909, 6120, 255, 255), {} },
        { "Label1(1)", px(6144, 6120, 255, 255), {} },
        { "Label1(2)", px(7118, 6120, 255, 255), {} },
        { "LblStaveAccidental",
            QRect(px(1650, 0, 255, 375).topLeft(), px(1650, 0, 255, 375).size()), {} },
    };
    for (const Case& c : cases) {
        QWidget* w = find(c.name);
        // A missing control has already failed inside find; skipping it keeps the loop from using
        // a null pointer.
        if (!w)
            continue;
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
        if (c.background.isValid()) {
            EXPECT_TRUE(w->autoFillBackground()) << c.name;
            EXPECT_EQ(w->palette().color(QPalette::Window), c.background) << c.name;
        }
    }
    EXPECT_EQ(find<QLabel>("Label2")->pos(), QPoint(688, 0));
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
    // Tab labels start empty and without a filled background.
    for (QLabel* tab : window.tabLabels()) {
        EXPECT_TRUE(tab->text().isEmpty()) << tab->objectName().toStdString();
        EXPECT_FALSE(tab->autoFillBackground()) << "transparent at start";
    }
    EXPECT_EQ(window.tabLabels()[5]->objectName(), "LblTab6th(0)");
    // isVisibleTo judges visibility relative to the window, which works even though the window
    // itself is never shown here.
    EXPECT_FALSE(window.crotchetHead()->isVisibleTo(&window));
    EXPECT_FALSE(window.crotchetStem()->isVisibleTo(&window));
}

TEST_F(MainWindowTest, EveryKeyIsPlacedColouredAndCaptioned)
{
    // Eighty keys in all, each matched against the fretKeys table by its design index.
    ASSERT_EQ(window.keys().size(), 80u);
    for (const FretKey& design : fretKeys()) {
        FretKeyButton* key
            = window.findChild<FretKeyButton*>(QStringLiteral("key(%1)").arg(design.index));
        ASSERT_NE(key, nullptr) << design.index;
        EXPECT_EQ(key, window.key(design.index));
        EXPECT_EQ(key->geometry(),
            px(design.rect.left, design.rect.top, design.rect.width, design.rect.height))
            << design.index;
        EXPECT_EQ(key->background(), toQColor(design.background)) << design.index;
        EXPECT_EQ(key->text().toStdString(), design.caption);
        EXPECT_EQ(key->value(), 0);
        EXPECT_EQ(key->cursor().shape(), Qt::CrossCursor);
        EXPECT_TRUE(key->hasMouseTracking()) << "pointer moves without a button held";
        // Every caption is bold except the plus sign.
        EXPECT_EQ(key->font().bold(), design.caption != "+") << design.index;
    }
    // Indices with no key give null instead of a key.
    EXPECT_EQ(window.key(100), nullptr);
    EXPECT_EQ(window.key(215), nullptr);
}

TEST_F(MainWindowTest, DrawnFretboardLines)
{
    struct Case {
        const char* name;
        QLine line;
        QColor colour;
        int width;
    };
    const QColor text = toQColor(Colour::named(SystemColour::WindowText));
    // These lines are in pixels already, unlike the twip rectangles above; system colours are
    // resolved through Colour::named.
    const Case cases[] = {
        { "Line1(0)", QLine(208, 309, 864, 309), QColor(128, 128, 255), 10 },
        { "Line1(4)", QLine(208, 382, 864, 382),
            toQColor(Colour::named(SystemColour::ActiveTitleBar)), 10 },
        { "Line1(5)", QLine(208, 400, 864, 400), QColor(0, 0, 255), 10 },
        { "Line14", QLine(204, 303, 204, 406), QColor(0, 0, 128), 3 },
        { "Line2(0)", QLine(256, 304, 256, 405), text, 2 },
        { "Line13", QLine(632, 304, 632, 405), text, 1 },
        { "Line15(255)", QLine(800, 384, 968, 512), QColor(255, 0, 0), 80 },
        { "Line21(2)", QLine(760, 312, 776, 320), QColor(128, 64, 0), 5 },
    };
    for (const Case& c : cases) {
        auto* line = window.findChild<LineShape*>(QString::fromLatin1(c.name));
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_EQ(line->line(), c.line) << c.name;
        EXPECT_EQ(line->colour(), c.colour) << c.name;
        EXPECT_EQ(line->lineWidth(), c.width) << c.name;
        // Lines let mouse events pass through to whatever lies beneath them.
        EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents)) << c.name;
    }
}

TEST_F(MainWindowTest, SpecialKeysLieUnderFrame1)
{
    QWidget* frame = find("Frame1");
    for (int index : { 0, 1 }) {
        FretKeyButton* key = window.key(index);
        // Only the part of each key inside the design client area has to lie within Frame1, since
        // a key may reach past the window's edge.
        const QRect visible
            = key->geometry().intersected(QRect(QPoint(0, 0), MainWindow::designClientSize()));
        EXPECT_TRUE(frame->geometry().contains(visible)) << index;
        // Frame1 is stacked above the keys.
        const QWidgetList siblings
            = frame->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Later siblings are drawn above earlier ones, so Frame1 must come after both keys in the
        // parent's child list.
        EXPECT_GT(siblings.indexOf(frame), siblings.indexOf(key));
    }
}

TEST_F(MainWindowTest, PicturesHaveTheirNaturalSizes)
{
    struct Case {
        const char* resource;
        QSize size;
    };
    const Case cases[] = {
        { ":/pictures/background.svg", { 993, 703 } },
        { ":/pictures/fingertips.svg", { 156, 79 } },
        { ":/pictures/tab.svg", { 202, 89 } },
        { ":/pictures/stave.svg", { 280, 281 } },
        { ":/pictures/about.svg", { 746, 511 } },
        { ":/pictures/icon.svg", { 32, 32 } },
    };
    for (const Case& c : cases) {
        QSvgRenderer renderer(QString::fromLatin1(c.resource));
        EXPECT_TRUE(renderer.isValid()) << c.resource;
        // Each SVG resource must parse and report its expected default size.
        EXPECT_EQ(renderer.defaultSize(), c.size) << c.resource;
    }
}

// The note head is placed against the stave's rows, so they must be exact.
TEST_F(MainWindowTest, StavePictureRowsAndColumns)
{
    // Rendered at scale 1.0, it must come out at the picture's natural size of 280 by 281.
    const QImage image = renderSvg(":/pictures/stave.svg", 1.0).toImage();
    ASSERT_EQ(image.size(), QSize(280, 281));
    // A pixel counts as dark when it is mostly opaque and its grey level is below the midpoint.
    const auto dark = [&](int x, int y) {
        return qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128;
    };
    struct Band {
        int top, left, right;
    };
    // The top row and horizontal extent of each band: the five rows from 101 to 156 run from
    // column 32 to 247, while the three above and the three below span only about columns 120 to
    // 139.
    const Band bands[] = {
        { 56, 120, 138 },
        { 71, 120, 138 },
        { 86, 120, 138 },
        { 101, 32, 247 },
        { 115, 32, 247 },
        { 129, 32, 247 },
        { 142, 32, 247 },
        { 156, 32, 247 },
        { 171, 120, 139 },
        { 186, 120, 139 },
        { 201, 120, 139 },
    };
    for (const Band& b : bands) {
        // Check the part of the row clear of the clef (columns 47-83).
        for (int x = b.left; x <= b.right; ++x) {
            // The skipped span, columns 44 to 86, is three columns wider on each side than the
            // clef's box, leaving room for its edges.
            if (x >= 44 && x <= 86)
                continue;
            // Each band must be exactly two pixels thick: dark at its top and the row below, light
            // just above and just below.
            EXPECT_TRUE(dark(x, b.top) && dark(x, b.top + 1)) << "row " << b.top << " column " << x;
            EXPECT_FALSE(dark(x, b.top - 1)) << "row " << b.top - 1 << " column " << x;
            EXPECT_FALSE(dark(x, b.top + 2)) << "row " << b.top + 2 << " column " << x;
        }
        // Each band must also end exactly at its left and right columns.
        EXPECT_FALSE(dark(b.left - 1, b.top)) << "row " << b.top;
        EXPECT_FALSE(dark(b.right + 1, b.top)) << "row " << b.top;
    }
    // The clef stays inside its box.
    for (int y = 0; y < 281; ++y)
        for (int x = 0; x < 120; ++x) {
            // Dark pixels at column 32 or beyond on the two-pixel rows of the five long bands
            // belong to the stave lines and are excused.
            const bool onStaveLine = x >= 32
                && (y == 101 || y == 102 || y == 115 || y == 116 || y == 129 || y == 130 || y == 142
                    || y == 143 || y == 156 || y == 157);
            if (dark(x, y) && !onStaveLine) {
                // Any other dark pixel left of column 120 must lie in the clef's box, columns 47
                // to 83 and rows 79 to 180.
                EXPECT_TRUE(x >= 47 && x <= 83 && y >= 79 && y <= 180) << x << "," << y;
            }
        }
}

} // namespace
} // namespace fretlark
