// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtMessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

// A style that puts a picture on dialog buttons, as some desktops' styles do.
class IconsOnDialogButtons : public QProxyStyle {
public:
    // Wrapping Fusion means every hint and icon not overridden below comes from one fixed base
    // style, whatever the desktop's own style is; the proxy takes ownership of the style it is
    // given.
    IconsOnDialogButtons()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* data) const override
    {
        // A value of 1 for this hint makes a QDialogButtonBox put the style's standard icon on
        // each of its standard buttons.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    QIcon standardIcon(
        StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only the OK picture is replaced, with a solid green 16 by 16 square, so an OK button
        // that takes the style's icon is sure to have a non-null one.
        if (which == SP_DialogOkButton) {
            QPixmap arrow(16, 16);
            arrow.fill(Qt::green);
            return QIcon(arrow);
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is kept so that TearDown can build the earlier style again by name, since
        // QApplication takes ownership of the proxy set on the next line.
        styleBefore_ = QApplication::style()->name();
        QApplication::setStyle(new IconsOnDialogButtons);
    }
    void TearDown() override { QApplication::setStyle(styleBefore_); }

    // The ASSERTs here return only from this helper, not from the calling test; the `where` text
    // tells which call failed.
    static void expectPlainBox(QMessageBox* box, const std::string& where)
    {
        ASSERT_NE(box, nullptr) << where;
        EXPECT_EQ(box->windowTitle(), "Fretlark Synth") << where;
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon) << where;
        ASSERT_EQ(box->buttons().size(), 1) << where;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr) << where;
        // Ampersands are stripped because a mnemonic marker may be added to the button text.
        EXPECT_EQ(ok->text().remove(QLatin1Char('&')), "OK") << where;
        EXPECT_TRUE(ok->icon().isNull()) << where << ": a plain OK button";
    }

private:
    QString styleBefore_;
};

TEST_F(MessageBoxTest, TheStyleWouldPutAPictureOnTheOkButton)
{
    // Without this the other tests could not tell a plain button from any other.
    QDialogButtonBox buttons(QDialogButtonBox::Ok);
    // A plain QDialogButtonBox under this style must get the green picture, so a null icon in the
    // later checks means the box really removed it.
    EXPECT_FALSE(buttons.button(QDialogButtonBox::Ok)->icon().isNull());
}

TEST_F(MessageBoxTest, OkButtonHasNoPictureBeforeAndWhileTheBoxIsShown)
{
    const auto box = makeMessageBox(QStringLiteral("Fretlark Synth"), QStringLiteral("No device"));
    EXPECT_EQ(box->text(), "No device");
    expectPlainBox(box.get(), "built");
    box->show();
    // Processing events lets the show and any restyling that comes with it take effect before the
    // second check.
    QApplication::processEvents();
    expectPlainBox(box.get(), "shown");
}

TEST_F(MessageBoxTest, TheBoxTheProgramShowsIsModalWithAPlainOkButton)
{
    QtMessageBox sink;
    bool seen = false;
    // A zero-delay timer fires only once showMessage has entered its modal loop, so the active
    // modal widget is then the box itself; clicking OK ends that loop and lets showMessage return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        seen = box != nullptr;
        expectPlainBox(box, "running");
        if (box) {
            EXPECT_EQ(box->text(), "Closing Previous Instance");
            box->button(QMessageBox::Ok)->click();
        }
    });
    // Never left waiting for a click should the box not be found.
    QTimer::singleShot(10000, [] {
        // After ten seconds, any message box still open is closed with result 0, so the test fails
        // on `seen` instead of hanging.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->done(0);
    });
    sink.showMessage("Fretlark Synth", "Closing Previous Instance");
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace fretlark
