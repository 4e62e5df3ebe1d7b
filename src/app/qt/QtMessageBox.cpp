// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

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
    const auto box = makeMessageBox(QString::fromUtf8(caption.data(), qsizetype(caption.size())),
        QString::fromUtf8(text.data(), qsizetype(text.size())));
    // A box that holds start-up has no window of ours to sit on; kept above
    // the others, it cannot be lost behind a window that another copy, started
    // at the same moment, shows meanwhile.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::none_of(windows.begin(), windows.end(),
            [&](QWidget* w) { return w != box.get() && w->isVisible(); }))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->exec();
}

} // namespace fretlark
