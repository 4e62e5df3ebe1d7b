/*
 * Shows a modal message box with no icon and a single OK button. The UTF-8 caption and text become
 * Qt strings, and exec() blocks until the box is closed.
 */
#include "app/QtMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace fretlark {

std::unique_ptr<QMessageBox> makeMessageBox(const QString& caption, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("MessageBox"));
    box->button(QMessageBox::Ok)->setIcon(QIcon());
    return box;
}

void QtMessageBox::showMessage(std::string_view caption, std::string_view text)
{
    // A string_view need not end in a null, so each size is passed to fromUtf8 explicitly.
    const auto box = makeMessageBox(QString::fromUtf8(caption.data(), qsizetype(caption.size())),
        QString::fromUtf8(text.data(), qsizetype(text.size())));
    box->exec();
}

} // namespace fretlark
