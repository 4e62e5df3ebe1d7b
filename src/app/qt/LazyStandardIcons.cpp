// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/LazyStandardIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace fretlark {

namespace {

// Stands in for a style's standard icon and asks the style for it on first use.
class DeferredIcon : public QIconEngine {
public:
    DeferredIcon(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        // QPointer watches only non-const objects; neither is changed here.
        : style_(const_cast<QStyle*>(style))
        , which_(which)
        , widget_(const_cast<QWidget*>(widget))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(
        const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

private:
    const QIcon& real()
    {
        if (!made_ && style_) {
            real_ = style_->standardIcon(which_, nullptr, widget_);
            made_ = true;
        }
        return real_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    bool made_ = false;
    QIcon real_;
};

} // namespace

QIcon LazyStandardIcons::standardIcon(
    StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    // An option describes a state of the moment, which is gone by the time
    // the icon is drawn: such an icon is made at once.
    if (option)
        return QProxyStyle::standardIcon(which, option, widget);
    return QIcon(new DeferredIcon(baseStyle(), which, widget));
}

} // namespace fretlark
