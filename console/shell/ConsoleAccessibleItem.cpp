#include "ConsoleAccessibleItem.h"

#include <QQuickItem>

ConsoleAccessibleItem::ConsoleAccessibleItem(QQuickItem *item) : QAccessibleQuickItem(item) {}

QAccessible::State ConsoleAccessibleItem::state() const
{
    QAccessible::State state = QAccessibleQuickItem::state();
    // isEnabled() is false as well when an ancestor is disabled.
    const bool disabled = !item()->isEnabled();
    if (disabled) {
        state.disabled = true;
        state.focusable = false;
    }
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
