// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/widgets/FretboardAccessibility.h"

#include "fretboard/widgets/FretKeyButton.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QMenu>

namespace fretlark {

namespace {

// One fret key: a button, pressed while it is down.
class FretKeyAccessible : public QAccessibleWidget {
public:
    explicit FretKeyAccessible(FretKeyButton* key)
        : QAccessibleWidget(key, QAccessible::Button)
    {
    }

    FretKeyButton* key() const { return static_cast<FretKeyButton*>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = key()->isChecked();
        s.pressed = key()->isDown();
        if (key()->isAccessibilityHidden())
            s.invisible = true;
        return s;
    }

    // Pressing works as a click does: the key flips between up and down.
    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            key()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

bool isHiddenKey(const QWidget* w)
{
    const auto* key = qobject_cast<const FretKeyButton*>(w);
    return key && key->isAccessibilityHidden();
}

// A plain container that holds fret keys: its children as the toolkit lists
// them, less the keys marked hidden.
class KeyContainerAccessible : public QAccessibleWidget {
public:
    explicit KeyContainerAccessible(QWidget* container)
        : QAccessibleWidget(container)
    {
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(children().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    // The same selection as the toolkit's own widget interface makes.
    QList<QWidget*> children() const
    {
        QList<QWidget*> list;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !qobject_cast<QFocusFrame*>(w) && !qobject_cast<QMenu*>(w)
                && w->objectName() != QLatin1String("qt_rubberband") && !isHiddenKey(w))
                list.append(w);
        }
        return list;
    }
};

QAccessibleInterface* fretboardAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(FretKeyButton::staticMetaObject.className()))
        return new FretKeyAccessible(static_cast<FretKeyButton*>(object));
    // Only a plain widget: every other class keeps the toolkit's interface.
    if (className == QLatin1String("QWidget") && object && object->isWidgetType()
        && !object->findChildren<FretKeyButton*>(Qt::FindDirectChildrenOnly).isEmpty())
        return new KeyContainerAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installFretboardAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(fretboardAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace fretlark
