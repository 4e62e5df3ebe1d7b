/*
 * Builds the fixed-size about window from twip-measured positions: a picture larger than the
 * window, then three labels made by blueLabel for the maker credit, the site address as trimmed by
 * displayAddress, and a line of thanks. designPosition gives the window's spot in the same units.
 */
#include "app/AboutWindow.h"

#include "app/MakerInfo.h"
#include "app/SystemColours.h"
#include "app/TwipGeometry.h"
#include "fretboard/Colour.h"
#include "fretboard/widgets/PictureBox.h"

#include <QApplication>
#include <QLabel>

namespace fretlark {

namespace {

// Every label it makes has blue text on opaque white and the design font; callers that want
// another background or font change the palette or font afterwards.
QLabel* blueLabel(const QString& name, const QString& text, const TwipRect& rect, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(toPixels(rect));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    label->setPalette(palette);
    // Without auto-fill the Window colour set above would never be painted behind the text.
    label->setAutoFillBackground(true);
    // The design's default font, not the desktop's larger one: the texts are
    // laid out for it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    label->setFont(font);
    return label;
}

// The address as people say it: no scheme, no trailing slash.
QString displayAddress(const QString& url)
{
    // Each scheme is tried in turn, and at most one can match a given start. Trailing slashes are
    // then cut one by one, so text ending in "//" loses both.
    QString address = url;
    for (const QString& scheme : { QStringLiteral("https://"), QStringLiteral("http://") })
        if (address.startsWith(scheme))
            address = address.mid(scheme.size());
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
    // Closing only hides the window; AppShell::showAbout keeps the one instance and shows it
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(twipsToPixels(9105), twipsToPixels(5205));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* picture
        = new PictureBox(QStringLiteral("Picture1"), QStringLiteral(":/pictures/about.svg"), this);
    // The negative origin shifts the picture up and left, so the window shows only the part of it
    // that falls inside its fixed size.
    picture->setGeometry(toPixels(TwipRect { -1440, -960, 10575, 6255 }));

    QLabel* credit = blueLabel(QStringLiteral("Label2"),
        QStringLiteral("Made by %1").arg(makerName()), { 3360, 3480, 3135, 375 }, this);
    // The credit drops blueLabel's white and takes the system window-background colour instead.
    QPalette creditPalette = credit->palette();
    creditPalette.setColor(
        QPalette::Window, toQColor(Colour::named(SystemColour::WindowBackground)));
    credit->setPalette(creditPalette);
    credit->setAlignment(Qt::AlignCenter);

    QLabel* invitation = blueLabel(QStringLiteral("Label3"),
        QStringLiteral("Visit %1 for upgrades and tabs").arg(displayAddress(makerUrl())),
        { 3660, 3840, 2415, 495 }, this);
    invitation->setAlignment(Qt::AlignCenter);
    // Wrapping lets a long address flow onto a second line within the label's fixed rectangle.
    invitation->setWordWrap(true);

    QLabel* thanks = blueLabel(
        QStringLiteral("Label4"), QStringLiteral("Thankyou."), { 4260, 4560, 1815, 375 }, this);
    QFont garamond(QStringLiteral("Garamond"));
    garamond.setPointSize(12);
    garamond.setBold(true);
    garamond.setItalic(true);
    thanks->setFont(garamond);
}

// The design's position in twips, converted to pixels at call time.
QPoint AboutWindow::designPosition() { return { twipsToPixels(2340), twipsToPixels(1935) }; }

} // namespace fretlark
