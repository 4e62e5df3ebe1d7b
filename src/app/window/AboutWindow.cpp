// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/AboutWindow.h"

#include "app/design/AboutWindowLayout.h"
#include "app/qt/FontMapping.h"
#include "app/window/AboutPicture.h"
#include "app/window/DesignedWidgets.h"
#include "app/window/MakerInfo.h"
#include "app/window/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace fretlark {

namespace {

// A label named and placed from its design, with the about window's blue text and default font;
// callers set alignment, wrapping or another font afterwards.
QLabel* blueLabel(const ControlDesign& design, const QString& text, QWidget* parent)
{
    auto* label = placed(design, parent);
    label->setText(text);
    setTextColour(label, toQColor(about::kBlue));
    label->setFont(toQFont(about::kDefaultFont));
    return label;
}

// The address as people say it: no scheme, no trailing slash.
QString displayAddress(const QString& url)
{
    QString address = url;
    // The schemes are tried in turn, each stripped at most once.
    for (const QString& scheme : { QStringLiteral("https://"), QStringLiteral("http://") })
        if (address.startsWith(scheme))
            address = address.mid(scheme.size());
    // Every trailing slash is removed, not just the last one.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

} // namespace

AboutWindow::AboutWindow()
    : QWidget(nullptr,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // A tool window stays out of the task bar.
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(makerName());
    // Closing only hides the window; the object stays alive and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The size comes from the design's client area in twips and is fixed, so the user cannot
    // resize the window.
    setFixedSize(twipsToPixels(about::kClientWidth), twipsToPixels(about::kClientHeight));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(about::kWhite));
    setPalette(palette);
    setAutoFillBackground(true);

    // The picture is lettered with the same maker name as the window title.
    auto* picture = new AboutPicture(QString::fromLatin1(about::kPicture1.name), makerName(), this);
    picture->setGeometry(toPixels(about::kPicture1.rect));

    QLabel* credit = blueLabel(about::kLabel2, QStringLiteral("Made by %1").arg(makerName()), this);
    credit->setAlignment(Qt::AlignCenter);

    QLabel* invitation = blueLabel(about::kLabel3,
        QStringLiteral("Visit %1 for upgrades and tabs").arg(displayAddress(makerUrl())), this);
    invitation->setAlignment(Qt::AlignCenter);
    // Wrapping lets a long address run onto further lines within the label's box.
    invitation->setWordWrap(true);

    QLabel* thanks = blueLabel(about::kLabel4, QStringLiteral("Thankyou."), this);
    // Replaces the default font that blueLabel gave this label.
    thanks->setFont(toQFont(about::kThanksFont));
}

QPoint AboutWindow::designPosition()
{
    return { twipsToPixels(about::kScreenLeft), twipsToPixels(about::kScreenTop) };
}

void AboutWindow::placeOnScreen()
{
    // The client rectangle starts at the design point with the window's current size.
    QRect client(designPosition(), size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is known once the window has been shown; until then it
        // counts as the client area alone.
        const QRect frame = frameGeometry();
        // For example, a 4 pixel border and a 30 pixel title bar give an offset of (4, 30), so a
        // client area at (100, 50) puts the frame at (96, 20).
        const QPoint clientOffset = geometry().topLeft() - frame.topLeft();
        const QPoint frameTopLeft = keptOnScreen(
            client.topLeft() - clientOffset, frame.size(), screen->availableGeometry());
        // The same offset is added back, so the client area follows wherever keptOnScreen moved
        // the frame.
        client.moveTopLeft(frameTopLeft + clientOffset);
    }
    // With no primary screen, the design point is used unchanged.
    setGeometry(client);
}

} // namespace fretlark
