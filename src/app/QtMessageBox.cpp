#include "app/QtMessageBox.h"

#include <QMessageBox>

namespace fretlark {

void QtMessageBox::showMessage(std::string_view caption, std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon,
        QString::fromUtf8(caption.data(), qsizetype(caption.size())),
        QString::fromUtf8(text.data(), qsizetype(text.size())), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

} // namespace fretlark
