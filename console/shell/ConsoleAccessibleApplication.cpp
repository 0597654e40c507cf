#include "ConsoleAccessibleApplication.h"

#include <QGuiApplication>
#include <QWindow>

QObjectList ConsoleAccessibleApplication::windows()
{
    QObjectList found;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // A closed pop-up lingers as a hidden window; other windows are
        // told invisible while hidden, as Qt tells them.
        if (window->type() == Qt::Desktop || (window->type() == Qt::Popup && !window->isVisible()))
            continue;
        if (QAccessibleInterface *root = window->accessibleRoot()) {
            if (root->object())
                found << root->object();
        }
    }
    return found;
}

int ConsoleAccessibleApplication::childCount() const
{
    return windows().size();
}

QAccessibleInterface *ConsoleAccessibleApplication::child(int index) const
{
    const QObjectList shown = windows();
    return index >= 0 && index < shown.size()
               ? QAccessible::queryAccessibleInterface(shown.at(index))
               : nullptr;
}

int ConsoleAccessibleApplication::indexOfChild(const QAccessibleInterface *child) const
{
    return child ? int(windows().indexOf(child->object())) : -1;
}

QAccessibleInterface *ConsoleAccessibleApplication::focusChild() const
{
    // An open pop-up has the keyboard, though the window under it keeps
    // the focus.
    for (QObject *object : windows()) {
        const auto *window = qobject_cast<QWindow *>(object);
        if (window && window->type() == Qt::Popup)
            return QAccessible::queryAccessibleInterface(object);
    }
    return QAccessibleApplication::focusChild();
}
