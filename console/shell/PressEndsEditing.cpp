#include "PressEndsEditing.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

void PressEndsEditing::install()
{
    auto *filter = new PressEndsEditing;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

QQuickItem *PressEndsEditing::editedField(const QQuickWindow *window)
{
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    if (!focus || !focus->inherits("QQuickTextInput"))
        return nullptr;
    // A text field is a focus scope around its input: the field as a whole
    // gives the focus up, so that what watches the field's focus learns it.
    if (focus->parentItem() && focus->parentItem()->isFocusScope())
        return focus->parentItem();
    return focus;
}

void PressEndsEditing::endEditingOutside(const QQuickItem *target)
{
    QQuickItem *field = target ? editedField(target->window()) : nullptr;
    if (field && field != target && !field->isAncestorOf(target))
        field->setFocus(false);
}

bool PressEndsEditing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    QQuickItem *field = editedField(qobject_cast<QQuickWindow *>(watched));
    if (field &&
        !field->contains(field->mapFromScene(static_cast<QMouseEvent *>(event)->windowPos())))
        field->setFocus(false);
    return false;
}
