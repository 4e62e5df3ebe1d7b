// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace fretlark {

// The platform's style, except that its standard icons are made only when
// first drawn. The menu bar asks for its overflow button's icon as it is
// built, and making it loads every image-format plugin, although the button
// shows only when the menus no longer fit, which this window's three never do.
class LazyStandardIcons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
};

} // namespace fretlark
