#include "ConsoleAccessibleItem.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtGui/private/qguiapplication_p.h>

ConsoleAccessibleItem::ConsoleAccessibleItem(QQuickItem *item) : QAccessibleQuickItem(item) {}

QAccessible::State ConsoleAccessibleItem::state() const
{
    QAccessible::State state = QAccessibleQuickItem::state();
    const bool disabled = !takesInput();
    if (disabled) {
        state.disabled = true;
        state.focusable = false;
    }
    if (!state.invisible && clippedAway())
        state.offscreen = true;
    const QAccessible::Role ownRole = role();
    const bool takesText =
        ownRole == QAccessible::EditableText || ownRole == QAccessible::SpinBox || state.editable;
    if (takesText) {
        const bool readOnly = disabled || state.readOnly || item()->property("readOnly").toBool();
        state.readOnly = readOnly;
        state.editable = !readOnly;
    }
    return state;
}

QStringList ConsoleAccessibleItem::actionNames() const
{
    return takesInput() ? QAccessibleQuickItem::actionNames() : QStringList();
}

void ConsoleAccessibleItem::doAction(const QString &actionName)
{
    if (takesInput())
        QAccessibleQuickItem::doAction(actionName);
}

bool ConsoleAccessibleItem::takesInput() const
{
    // isEnabled() is false as well when an ancestor is disabled.
    if (!item()->isEnabled())
        return false;
    QQuickWindow *window = item()->window();
    return !window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window);
}

bool ConsoleAccessibleItem::clippedAway() const
{
    const QQuickItem *own = item();
    QRectF drawn = own->mapRectToScene(QRectF(0, 0, own->width(), own->height()));
    if (drawn.isEmpty())
        return false;
    if (const QQuickWindow *window = own->window())
        drawn &= QRectF(0, 0, window->width(), window->height());
    for (const QQuickItem *ancestor = own->parentItem(); ancestor && !drawn.isEmpty();
         ancestor = ancestor->parentItem()) {
        if (ancestor->clip())
            drawn &= ancestor->mapRectToScene(QRectF(0, 0, ancestor->width(), ancestor->height()));
    }
    return drawn.isEmpty();
}
