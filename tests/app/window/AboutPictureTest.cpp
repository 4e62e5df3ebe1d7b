// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/AboutPicture.h"

#include "app/window/AboutWindow.h"
#include "app/window/MakerInfo.h"

#include <QImage>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

// The lettering is centred at x = 460 above the neck, in the free space
// between the guitar's body and its tuning pegs.
constexpr int kCentreX = 460;
const QRect kAboveTheNeck(335, 90, 250, 58);

QImage rendered(const QString& lettering)
{
    return AboutPicture::render(lettering).convertToFormat(QImage::Format_RGB32);
}

// Where two renders differ: the lettering's own pixels.
struct Ink {
    QRect bounds;
    std::vector<bool> mask;
    int count = 0;
};

Ink inkBetween(const QImage& a, const QImage& b)
{
    Ink ink;
    ink.mask.assign(size_t(a.width() * a.height()), false);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ink.mask[size_t(y * a.width() + x)] = true;
                ink.bounds |= QRect(x, y, 1, 1);
                ++ink.count;
            }
    return ink;
}

// The share of the two letterings' pixels that only one of them inks.
double mismatch(const Ink& a, const Ink& b)
{
    int either = 0, one = 0;
    for (size_t i = 0; i < a.mask.size(); ++i) {
        either += a.mask[i] || b.mask[i];
        one += a.mask[i] != b.mask[i];
    }
    return either ? double(one) / either : 0.0;
}

class AboutPictureTest : public ::testing::Test {
protected:
    const QImage bare = rendered(QString());
};

TEST_F(AboutPictureTest, NameIsLetteredAboveTheNeckCentredClearOfBodyAndPegs)
{
    const char* const names[] = { "Fretlark Team", "Ab", "Ådne Luthiers & Søn",
        "A maker whose name goes on and on, far longer than the picture is wide" };
    for (const char* name : names) {
        const Ink ink = inkBetween(rendered(QString::fromUtf8(name)), bare);
        ASSERT_GT(ink.count, 50) << name;
        EXPECT_TRUE(kAboveTheNeck.contains(ink.bounds)) << name;
        EXPECT_LE(std::abs(ink.bounds.center().x() - kCentreX), 4) << name;
        EXPECT_GE(ink.bounds.height(), 12) << name << ": still legible";
    }
}

TEST_F(AboutPictureTest, TwoMakersTwoLetterings)
{
    const Ink synth = inkBetween(rendered(QStringLiteral("Fretlark Synth")), bare);
    const Ink team = inkBetween(rendered(QStringLiteral("Fretlark Team")), bare);
    const Ink other = inkBetween(rendered(QStringLiteral("Ada Guitars")), bare);
    EXPECT_GT(mismatch(team, other), 0.5);
    // Another maker's picture does not letter the program's name.
    EXPECT_GT(mismatch(team, synth), 0.3);
    EXPECT_GT(mismatch(other, synth), 0.5);
}

TEST_F(AboutPictureTest, TheDrawingItselfCarriesNoLettering)
{
    // The lettering's ink colour appears nowhere above the neck in the bare drawing.
    const QColor ink(0x5b, 0x4e, 0xa3);
    int inked = 0;
    for (int y = kAboveTheNeck.top(); y <= kAboveTheNeck.bottom(); ++y)
        for (int x = kAboveTheNeck.left(); x <= kAboveTheNeck.right(); ++x) {
            const QColor c = bare.pixelColor(x, y);
            inked += std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green())
                    + std::abs(c.blue() - ink.blue())
                < 60;
        }
    EXPECT_EQ(inked, 0);
}

TEST(AboutWindowPicture, LettersTheMakerTheProgramWasBuiltFor)
{
    AboutWindow about;
    about.show();
    auto* picture = about.findChild<AboutPicture*>(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->lettering(), makerName());
    EXPECT_EQ(about.windowTitle(), makerName());

    // What the window paints is that lettered picture, at the screen's scale.
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    const QImage expected = AboutPicture::render(makerName(), ratio)
                                .convertToFormat(QImage::Format_RGB32)
                                .copy(QRect(QPoint(0, 0), shown.size()));
    EXPECT_TRUE(shown == expected);
    EXPECT_FALSE(shown
        == AboutPicture::render(QString(), ratio)
               .convertToFormat(QImage::Format_RGB32)
               .copy(QRect(QPoint(0, 0), shown.size())));
}

} // namespace
} // namespace fretlark
